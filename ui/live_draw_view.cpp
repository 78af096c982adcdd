#include "ui/live_draw_view.h"

#include <algorithm>
#include <chrono>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include "ui/form_builder.h"
#include "ui/gb18030.h"
#include "ui/main_window.h"
#include "ui/results_box.h"

namespace tavrilo::ui {

namespace {

constexpr std::int32_t kPositionLimit = 32627;

}  // namespace

void LiveDrawView::NoteAppended(std::string_view before, std::string_view after) {
  if (after.empty() || after.back() != '/') return;
  std::size_t start = before.size();
  if (after.size() <= before.size() || !after.starts_with(before)) {
    // The box changed under the batch: the item is the signed number before the last "/".
    start = after.find_last_not_of("0123456789", after.size() - 2) + 1;
    if (start > 0 && after[start - 1] == '-') --start;
  }
  appended_.append(after.substr(start));
}

LiveDrawView::LiveDrawView(MainWindow& window) : window_(&window) {}

QWidget* LiveDrawView::Find(ControlId control) const {
  if (window_.isNull()) return nullptr;
  if (control == ControlId::MainWindow) return window_.data();
  return window_->Control(control);
}

const FormControls* LiveDrawView::Controls() const {
  return window_.isNull() ? nullptr : &window_->Controls();
}

std::string LiveDrawView::ReadText(ControlId control) {
  const FormControls* controls = Controls();
  if (controls == nullptr) return {};
  if (control == ControlId::编辑框3) return controls->results->Bytes();
  if (const QLineEdit* field = controls->Field(control)) return ToGb18030(field->text());
  return {};
}

void LiveDrawView::WriteText(ControlId control, std::string_view text) {
  const FormControls* controls = Controls();
  if (controls == nullptr) return;
  if (control == ControlId::编辑框3) {
    NoteAppended(controls->results->Bytes(), text);
    controls->results->WriteBytes(text);
  } else if (QLineEdit* field = controls->Field(control)) {
    const int caret = field->cursorPosition();
    field->setText(FromGb18030(text));
    field->setCursorPosition(std::min(caret, static_cast<int>(field->text().size())));
  } else {
    WriteCaption(control, text);
  }
}

int LiveDrawView::ReadChecked(ControlId control) {
  const FormControls* controls = Controls();
  const QCheckBox* box = controls != nullptr ? controls->CheckBox(control) : nullptr;
  return box != nullptr && box->isChecked() ? 1 : 0;
}

void LiveDrawView::WriteVisible(ControlId control, bool visible) {
  if (QWidget* widget = Find(control)) widget->setVisible(visible);
}

void LiveDrawView::WriteCaption(ControlId control, std::string_view caption) {
  const FormControls* controls = Controls();
  if (controls == nullptr) return;
  const QString text = FromGb18030(caption);
  switch (control) {
    case ControlId::标签1: controls->effectLabel->setText(text); break;
    case ControlId::分组框1: controls->resultsGroup->setTitle(text); break;
    case ControlId::按钮1: controls->draw->setText(text); break;
    case ControlId::按钮2: controls->restart->setText(text); break;
    case ControlId::选择框1: controls->noRepeat->setText(text); break;
    case ControlId::选择框2: controls->effect->setText(text); break;
    case ControlId::选择夹1: controls->tabs->setTabText(controls->tabs->currentIndex(), text); break;
    case ControlId::编辑框1:
    case ControlId::编辑框2:
    case ControlId::编辑框3:
    case ControlId::编辑框5: WriteText(control, caption); break;
    case ControlId::MainWindow: window_->setWindowTitle(text); break;
    // The transparent labels' captions are fixed; no handler writes them.
    default: break;
  }
}

void LiveDrawView::WriteTextColour(ControlId control, std::uint32_t colour) {
  const FormControls* controls = Controls();
  QWidget* widget = Find(control);
  if (controls == nullptr || widget == nullptr) return;
  QPalette palette = widget->palette();
  const bool edit = control == ControlId::编辑框3 || controls->Field(control) != nullptr;
  palette.setColor(edit ? QPalette::Text : QPalette::WindowText, TextColour(colour));
  widget->setPalette(palette);
}

void LiveDrawView::DelayWithEvents(std::int32_t ms) {
  if (ms <= 0) return;
  const QDeadlineTimer deadline(std::chrono::milliseconds(ms), Qt::PreciseTimer);
  // Wakes the wait below at the deadline when no other event comes first.
  QTimer wake;
  wake.setTimerType(Qt::PreciseTimer);
  wake.setSingleShot(true);
  // Not a nested QEventLoop: a quit request makes every running exec() return, and the
  // pause must last all the same, leaving the request to the main loop.
  while (WindowExists() && !deadline.hasExpired()) {
    wake.start(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  }
}

bool LiveDrawView::WindowExists() { return !window_.isNull() && !window_->Closed(); }

QRect LiveDrawView::ReadRect(ControlId control) {
  QWidget* widget = Find(control);
  return widget != nullptr ? widget->geometry() : QRect();
}

void LiveDrawView::WriteRect(ControlId control, std::int32_t left, std::int32_t top, std::int32_t width,
                             std::int32_t height) {
  QWidget* widget = Find(control);
  if (widget == nullptr) return;
  widget->setGeometry(std::clamp(left, -kPositionLimit, kPositionLimit),
                      std::clamp(top, -kPositionLimit, kPositionLimit), std::clamp(width, 0, kPositionLimit),
                      std::clamp(height, 0, kPositionLimit));
}

void LiveDrawView::WriteCurrentTab(ControlId control, std::int32_t index) {
  const FormControls* controls = Controls();
  if (controls == nullptr || control != ControlId::选择夹1) return;
  QTabWidget* tabs = controls->tabs;
  if (tabs->count() == 0) return;
  tabs->setCurrentIndex(std::clamp(index, 0, tabs->count() - 1));
}

}  // namespace tavrilo::ui
