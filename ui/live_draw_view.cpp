/*
 * Implements the engine's draw view over the window's controls. Reads return the line edits' texts
 * and the results box's record as GB18030 bytes, and the check boxes' states. Writes go to the
 * results box, the results group's caption and the effect label. Appended items are also collected
 * until TakeAppended hands them over.
 */
#include "ui/live_draw_view.h"

#include <memory>
#include <utility>

#include <QCheckBox>
#include <QColor>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPointer>
#include <QString>
#include <QTextDocument>

#include "ui/form_builder.h"
#include "ui/gb18030.h"
#include "ui/results_box/results_box.h"

namespace tavrilo::ui {

namespace {

void SetTextColour(QLabel& label, const QColor& colour) {
  // Returns early when the colour already matches, so each rolling number changes only the label's
  // text.
  if (label.palette().color(QPalette::WindowText) == colour) return;
  QPalette palette = label.palette();
  palette.setColor(QPalette::WindowText, colour);
  label.setPalette(palette);
}

// The results caption as part of the record's undo history: undoing a restart brings back
// the caption the restart took away, and redoing it takes that caption away again. Each turn
// swaps the caption shown with the one kept.
class CaptionUndo final : public QAbstractUndoItem {
 public:
  explicit CaptionUndo(QGroupBox& group) : group_(&group), kept_(group.title()) {}

  void undo() override { Swap(); }
  void redo() override { Swap(); }

 private:
  void Swap() {
    // The undo stack can outlive the group box; QPointer then reads null and the swap does
    // nothing.
    if (group_.isNull()) return;
    const QString shown = group_->title();
    // Shows the kept caption and keeps the one that was shown, so undo and redo alternate the two.
    group_->setTitle(std::exchange(kept_, shown));
  }

  QPointer<QGroupBox> group_;
  QString kept_;
};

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

// The caption item rides in the same undo step as the emptying. It stores the caption as it stands
// when the record is cleared.
void LiveDrawView::ClearRecord() { controls_.results->WriteBytes({}, std::make_unique<CaptionUndo>(*controls_.resultsGroup)); }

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
