#include "ui/live_draw_view.h"

#include <utility>

#include <QCheckBox>
#include <QColor>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QString>

#include "ui/form_builder.h"
#include "ui/gb18030.h"
#include "ui/results_box/results_box.h"

namespace tavrilo::ui {

namespace {

void SetTextColour(QLabel& label, const QColor& colour) {
  if (label.palette().color(QPalette::WindowText) == colour) return;
  QPalette palette = label.palette();
  palette.setColor(QPalette::WindowText, colour);
  label.setPalette(palette);
}

}  // namespace

std::string LiveDrawView::CountText() { return ToGb18030(controls_.count->text()); }

std::string LiveDrawView::StartText() { return ToGb18030(controls_.start->text()); }

std::string LiveDrawView::EndText() { return ToGb18030(controls_.end->text()); }

std::string LiveDrawView::Record() { return controls_.results->Bytes(); }

bool LiveDrawView::NoRepeat() { return controls_.noRepeat->isChecked(); }

bool LiveDrawView::EffectOn() { return controls_.effect->isChecked(); }

void LiveDrawView::AppendItems(std::string_view items) {
  controls_.results->AppendBytes(items);
  appended_ += items;
}

void LiveDrawView::ClearRecord() { controls_.results->WriteBytes({}); }

void LiveDrawView::SetDrawnCount(std::int64_t count) {
  controls_.resultsGroup->setTitle(QStringLiteral("抽号结果  已抽取:%1个").arg(QString::number(count)));
}

void LiveDrawView::ClearDrawnCount() { controls_.resultsGroup->setTitle(QStringLiteral("抽号结果")); }

void LiveDrawView::ShowBlank() {
  QLabel& label = *controls_.effectLabel;
  label.clear();
  SetTextColour(label, TextColour(kDefaultColour));
  label.show();
}

void LiveDrawView::ShowRolling(std::int32_t n) {
  SetTextColour(*controls_.effectLabel, TextColour(kDefaultColour));
  controls_.effectLabel->setText(QString::number(n));
}

void LiveDrawView::ShowResult(std::int32_t n) {
  SetTextColour(*controls_.effectLabel, QColor(Qt::red));
  controls_.effectLabel->setText(QString::number(n));
}

void LiveDrawView::ShowAllDrawn() { controls_.effectLabel->setText(QStringLiteral("都选完啦!")); }

void LiveDrawView::HideEffect() { controls_.effectLabel->hide(); }

std::string LiveDrawView::TakeAppended() { return std::exchange(appended_, {}); }

}  // namespace tavrilo::ui
