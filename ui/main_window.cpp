#include "ui/main_window.h"

#include <cmath>
#include <stdexcept>

#include <QCloseEvent>
#include <QEvent>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QResource>
#include <QScreen>
#include <QString>
#include <QWindow>

#include "engine/control_id.h"
#include "engine/draw_batch.h"
#include "ui/form.h"
#include "ui/form_builder.h"
#include "ui/gb18030.h"
#include "ui/live_draw_view.h"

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

MainWindow::MainWindow() : controls_(BuildForm(*this)) {
  if (const QIcon icon = WindowIcon(); !icon.isNull()) setWindowIcon(icon);

  connect(controls_.draw, &QAbstractButton::clicked, this, &MainWindow::OnDrawClicked);
  connect(controls_.restart, &QAbstractButton::clicked, this, &MainWindow::OnRestartClicked);

  KeepOuterSize();
}

MainWindow::~MainWindow() = default;

QWidget* MainWindow::Control(ControlId control) const {
  const std::size_t index = ControlFormIndex(control);
  return index < controls_.inOrder.size() ? controls_.inOrder[index] : nullptr;
}

void MainWindow::OnDrawClicked() {
  // The view lives on this stack frame, not in the window, because the window may be
  // destroyed while the batch pauses.
  LiveDrawView view(*this);
  HandleDrawClick(view);
}

void MainWindow::OnRestartClicked() { HandleRestartClick(*this); }

bool MainWindow::event(QEvent* event) {
  const bool handled = QWidget::event(event);
  switch (event->type()) {
    // The window manager's frame becomes known only after mapping, and may change later.
    case QEvent::Show:
    case QEvent::Move:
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
  closed_ = true;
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

std::unique_ptr<MainWindow> BuildMainWindow() {
  if (!Gb18030Available()) throw std::runtime_error("Qt offers no GB18030 text codec.");
  return std::unique_ptr<MainWindow>(new MainWindow);
}

void ShowCentred(MainWindow& window) {
  window.KeepOuterSize();
  if (const QScreen* screen = window.screen()) {
    const QRect area = screen->geometry();
    // The position of a top-level widget is that of its frame.
    window.move(area.x() + (area.width() - kWindowForm.outerWidth) / 2,
                area.y() + (area.height() - kWindowForm.outerHeight) / 2);
  }
  window.showNormal();
  window.raise();
  window.activateWindow();
}

}  // namespace tavrilo::ui
