#include "ui/main_window.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>

#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QEvent>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QResource>
#include <QScreen>
#include <QString>
#include <QTimer>
#include <QWindow>

#include "engine/restart_click.h"
#include "ui/accessible_roles.h"
#include "ui/announcer.h"
#include "ui/draw_announcement.h"
#include "ui/fixed_frame.h"
#include "ui/form.h"
#include "ui/form_builder.h"
#include "ui/frame_watch.h"
#include "ui/uia_notification.h"

namespace tavrilo::ui {

namespace {

// The window icon from its linked-in raw pixels, or a null icon when the program was built
// without them. The pixels are used where they lie, without a copy.
QIcon WindowIcon() {
  const QResource resource(QString::fromUtf8(kWindowForm.iconResource.data(),
                                              static_cast<qsizetype>(kWindowForm.iconResource.size())));
  if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression) return {};
  const qint64 pixels = resource.size() / 4;
  const auto side = static_cast<int>(std::lround(std::sqrt(static_cast<double>(pixels))));
  if (side <= 0 || static_cast<qint64>(side) * side * 4 != resource.size()) return {};
  const QImage image(resource.data(), side, side, static_cast<qsizetype>(side) * 4, QImage::Format_ARGB32_Premultiplied);
  return QIcon(QPixmap::fromImage(image, Qt::NoFormatConversion));
}

}  // namespace

MainWindow::MainWindow()
    : announcer_(new Announcer(this)),
      controls_(BuildForm(*this)),
      drawView_(controls_),
      stepTimer_(new QTimer(this)) {
  if (const QIcon icon = WindowIcon(); !icon.isNull()) setWindowIcon(icon);
  UseFixedFrame(*this);

  // Named for the measuring tools, which time the steps it runs.
  stepTimer_->setObjectName(QStringLiteral("drawStep"));
  stepTimer_->setSingleShot(true);
  stepTimer_->setTimerType(Qt::PreciseTimer);
  connect(stepTimer_, &QTimer::timeout, this, &MainWindow::OnStepDue);
  connect(controls_.draw, &QAbstractButton::clicked, this, &MainWindow::OnDrawClicked);
  connect(controls_.restart, &QAbstractButton::clicked, this, &MainWindow::OnRestartClicked);

  KeepOuterSize();
  frameWatch_ = std::make_unique<FrameWatch>(*this, [this] { KeepShape(); });
}

MainWindow::~MainWindow() = default;

QWidget* MainWindow::Control(ControlId control) const {
  const std::size_t index = ControlFormIndex(control);
  return index < controls_.inOrder.size() ? controls_.inOrder[index] : nullptr;
}

void MainWindow::OnDrawClicked() {
  // A click while a draw runs is ignored, and says nothing.
  if (draw_.Click(drawView_, DrawRun::Clock::now())) AfterStep();
}

void MainWindow::OnStepDue() {
  if (!draw_.Running()) return;
  // A timer may fire a little early on some platforms; the step then waits on.
  if (DrawRun::Clock::now() >= draw_.Due()) draw_.Step(drawView_);
  AfterStep();
}

void MainWindow::AfterStep() {
  if (draw_.Running()) {
    // Rounded up, so that the timer never fires before the step is due.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(draw_.Due() - DrawRun::Clock::now());
    stepTimer_->start(std::max(wait, std::chrono::milliseconds(0)));
    return;
  }
  const QString announcement = DrawAnnouncement(drawView_.TakeAppended());
  announcer_->Announce(announcement);
  // From the button the user pressed, which keeps the focus.
  RaiseUiaNotification(*controls_.draw, announcement);
}

void MainWindow::OnRestartClicked() { HandleRestartClick(drawView_); }

bool MainWindow::event(QEvent* event) {
  const bool handled = QWidget::event(event);
  switch (event->type()) {
    case QEvent::WindowStateChange:
      KeepShape();
      break;
    case QEvent::Move:
      if (!returnUntil_.hasExpired()) {
        KeepShape();
        break;
      }
      // A full-screen window has no frame, and one on its way there may still report its
      // old frame around its new place, beyond the screen's edge.
      if (windowState() == Qt::WindowNoState && OuterRect() != geometry() && screen() != nullptr &&
          screen()->availableGeometry().contains(OuterRect())) {
        restingPlace_ = OuterRect().topLeft();
      }
      KeepOuterSize();
      break;
    // The window manager's frame becomes known only after mapping, and may change later.
    case QEvent::Show:
    case QEvent::Resize:
    case QEvent::WinIdChange:
      KeepOuterSize();
      break;
    default:
      break;
  }
  return handled;
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // The window goes at once, and the draw with it: nothing more is shown or recorded.
  draw_.Abandon();
  stepTimer_->stop();
  event->accept();
}

void MainWindow::KeepOuterSize() {
  const QWindow* handle = windowHandle();
  const QMargins frame = handle != nullptr ? handle->frameMargins() : QMargins();
  const QSize client(kWindowForm.outerWidth - frame.left() - frame.right(),
                     kWindowForm.outerHeight - frame.top() - frame.bottom());
  if (client.isEmpty()) return;
  if (minimumSize() != client || maximumSize() != client) setFixedSize(client);
}

void MainWindow::KeepShape() {
  constexpr Qt::WindowStates kLarger = Qt::WindowMaximized | Qt::WindowFullScreen;
  if (windowState() & kLarger) {
    setWindowState(windowState() & ~kLarger);
    // The window manager leaves the state in several steps, moving the window at each.
    returnUntil_.setRemainingTime(kReturnMs);
  }
  KeepOuterSize();
  if (windowState() & Qt::WindowMinimized || !isVisible()) return;
  const QScreen* where = screen();
  if (where == nullptr) return;
  const QRect area = where->availableGeometry();
  const QRect outer = OuterRect();
  // The window manager ignores moves until it has left the refused state, which it shows by
  // drawing the frame again.
  const bool returning = !returnUntil_.hasExpired();
  if (returning && outer == geometry()) return;
  QPoint place = returning && restingPlace_ ? *restingPlace_ : outer.topLeft();
  // A window larger than the screen keeps its place, as it opened.
  if (outer.width() <= area.width() && outer.height() <= area.height()) {
    place = {std::clamp(place.x(), area.left(), area.right() + 1 - outer.width()),
             std::clamp(place.y(), area.top(), area.bottom() + 1 - outer.height())};
  }
  // The position of a top-level widget is that of its frame.
  if (place != outer.topLeft()) move(place);
}

QRect MainWindow::OuterRect() const {
  // frameGeometry() may still hold the frame Qt knew before a change.
  const QWindow* handle = windowHandle();
  return geometry().marginsAdded(handle != nullptr ? handle->frameMargins() : QMargins());
}

std::unique_ptr<MainWindow> BuildMainWindow() {
  InstallAccessibleRoles();
  return std::unique_ptr<MainWindow>(new MainWindow);
}

void ShowCentred(MainWindow& window) {
  window.KeepOuterSize();
  if (const QScreen* screen = window.screen()) {
    const QRect area = screen->geometry();
    // The position of a top-level widget is that of its frame.
    const QPoint centred(area.x() + (area.width() - kWindowForm.outerWidth) / 2,
                         area.y() + (area.height() - kWindowForm.outerHeight) / 2);
    window.move(centred);
    window.restingPlace_ = centred;
  }
  window.showNormal();
  window.raise();
  window.activateWindow();
}

}  // namespace tavrilo::ui
