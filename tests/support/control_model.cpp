/*
 * Keeps every write the draw engine makes to the window as a history. Each write first passes
 * through Wrote, which counts writes made after Close. Captions and label snapshots, each stamped
 * with the virtual time, are appended rather than replaced, and reads are counted per field. A
 * click hands the model itself, as the view, to the DrawRun or to the restart handler.
 * RunUntilIdle then interleaves scripted events with the run's due steps and notes each pause the
 * run asks for.
 */
#include "tests/support/control_model.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "engine/restart_click.h"

namespace tavrilo::testing {

namespace {

// Virtual time 0 is the clock's epoch, so a time point and its millisecond count convert back and
// forth exactly.
DrawRun::Clock::time_point VirtualTime(std::int64_t ms) {
  return DrawRun::Clock::time_point(std::chrono::milliseconds(ms));
}

std::int64_t VirtualMs(DrawRun::Clock::time_point time) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
}

}  // namespace

std::string ControlModel::CountCaption(std::int64_t count) {
  return "抽号结果  已抽取:" + std::to_string(count) + "个";
}

ControlModel::ControlModel(std::size_t recordLimit)
    : texts_{{Field::Start, "1"}, {Field::End, "44"}, {Field::Count, "1"}, {Field::Record, ""}},
      checked_{{Box::NoRepeat, true}, {Box::Effect, true}},
      captions_{std::string(kFormCaption)},
      labels_{Label{0, false, "", false}},
      run_(recordLimit) {}

std::string ControlModel::Read(Field field) {
  ++reads_[field];
  return texts_.at(field);
}

int ControlModel::Reads(Field field) const {
  const auto found = reads_.find(field);
  return found == reads_.end() ? 0 : found->second;
}

void ControlModel::Wrote() {
  if (closed_) ++writesAfterClose_;
}

void ControlModel::AppendItems(std::string_view items) {
  Wrote();
  texts_[Field::Record] += items;
}

void ControlModel::ClearRecord() {
  Wrote();
  texts_[Field::Record].clear();
}

void ControlModel::SetDrawnCount(std::int64_t count) {
  Wrote();
  captions_.push_back(CountCaption(count));
}

void ControlModel::ClearDrawnCount() {
  Wrote();
  captions_.emplace_back(kCaptionHead);
}

void ControlModel::ShowLabel(bool visible, std::string text, bool red) {
  Wrote();
  labels_.push_back(Label{now_, visible, std::move(text), red});
}

void ControlModel::ShowBlank() { ShowLabel(true, "", false); }

void ControlModel::ShowRolling(std::int32_t n) { ShowLabel(LabelNow().visible, DecimalText(n), false); }

void ControlModel::ShowResult(std::int32_t n) { ShowLabel(LabelNow().visible, DecimalText(n), true); }

void ControlModel::ShowAllDrawn() { ShowLabel(LabelNow().visible, std::string(kAllDrawn), LabelNow().red); }

void ControlModel::HideEffect() { ShowLabel(false, LabelNow().text, LabelNow().red); }

void ControlModel::ClickDraw() {
  if (run_.Click(*this, VirtualTime(now_))) NotePause();
}

void ControlModel::ClickRestart() { HandleRestartClick(*this); }

void ControlModel::Close() {
  closed_ = true;
  run_.Abandon();
}

void ControlModel::At(std::int64_t ms, std::function<void(ControlModel&)> event) {
  events_.emplace(ms, std::move(event));
}

void ControlModel::NotePause() {
  if (run_.Running()) pauses_.push_back(VirtualMs(run_.Due()) - now_);
}

void ControlModel::RunUntilIdle() {
  while (!events_.empty() || run_.Running()) {
    // Equal times favour the event: with an event at 100 and a step due at 100, the event runs
    // first and the step comes after it.
    if (!events_.empty() && (!run_.Running() || events_.begin()->first <= VirtualMs(run_.Due()))) {
      // The event is moved out and erased before it runs, so an event that itself calls At cannot
      // disturb the loop's iterator.
      auto event = std::move(events_.begin()->second);
      // The clock never runs back: an event scripted for a moment already past runs at the current
      // time.
      now_ = std::max(now_, events_.begin()->first);
      events_.erase(events_.begin());
      event(*this);
      continue;
    }
    now_ = std::max(now_, VirtualMs(run_.Due()));
    run_.Step(*this);
    NotePause();
  }
}

}  // namespace tavrilo::testing
