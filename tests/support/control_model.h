#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/draw_record.h"
#include "engine/draw_run.h"
#include "engine/draw_view.h"

namespace tavrilo::testing {

// An in-memory window for the draw engine: the fields, the check boxes, the results caption
// and the effect label as the form leaves them after start-up, a virtual clock, and events
// scripted for given moments. It runs a draw as the window does: a click runs the draw's
// first step, and RunUntilIdle moves the clock on to each later step and each scripted event.
class ControlModel final : public DrawView {
 public:
  enum class Field { Start, End, Count, Record };
  enum class Box { NoRepeat, Effect };
  // The effect label as the form or one of the draw's calls left it.
  struct Label {
    std::int64_t at;  // virtual milliseconds
    bool visible;
    std::string text;  // a number, kAllDrawn or ""
    bool red;
  };

  // What the window shows, in UTF-8.
  static constexpr std::string_view kFormCaption = "结果  ";
  static constexpr std::string_view kCaptionHead = "抽号结果";
  static constexpr std::string_view kAllDrawn = "都选完啦!";
  static std::string CountCaption(std::int64_t count);

  explicit ControlModel(std::size_t recordLimit = kRecordLimitBytes);

  // The draw engine's view.
  std::string CountText() override { return Read(Field::Count); }
  std::string StartText() override { return Read(Field::Start); }
  std::string EndText() override { return Read(Field::End); }
  std::string Record() override { return Read(Field::Record); }
  bool NoRepeat() override { return checked_.at(Box::NoRepeat); }
  bool EffectOn() override { return checked_.at(Box::Effect); }
  void AppendItems(std::string_view items) override;
  void ClearRecord() override;
  void SetDrawnCount(std::int64_t count) override;
  void ClearDrawnCount() override;
  void ShowBlank() override;
  void ShowRolling(std::int32_t n) override;
  void ShowResult(std::int32_t n) override;
  void ShowAllDrawn() override;
  void HideEffect() override;

  // What the user does, now or at a moment of the virtual clock.
  void Type(Field field, std::string text) { texts_[field] = std::move(text); }
  void SetChecked(Box box, bool checked) { checked_[box] = checked; }
  void ClickDraw();
  void ClickRestart();
  // Closes the window, which abandons a running draw.
  void Close();
  void At(std::int64_t ms, std::function<void(ControlModel&)> event);
  // Moves the clock on to each scripted event and each step of the draw in time order (an
  // event first when both fall on one moment) until neither is left.
  void RunUntilIdle();

  // What the engine left behind.
  const std::string& Text(Field field) const { return texts_.at(field); }
  const std::string& Caption() const { return captions_.back(); }
  // The form's caption, then every caption written.
  const std::vector<std::string>& Captions() const { return captions_; }
  const Label& LabelNow() const { return labels_.back(); }
  // The form's hidden, blank label, then the label after every call on it.
  const std::vector<Label>& Labels() const { return labels_; }
  bool Drawing() const { return run_.Running(); }
  std::int64_t Now() const { return now_; }
  // The pauses, in milliseconds, that the draw's steps asked for.
  const std::vector<std::int64_t>& Pauses() const { return pauses_; }
  int Reads(Field field) const;
  int WritesAfterClose() const { return writesAfterClose_; }

 private:
  std::string Read(Field field);
  void Wrote();
  void ShowLabel(bool visible, std::string text, bool red);
  // After a click or a step: notes the pause until the next step.
  void NotePause();

  std::map<Field, std::string> texts_;
  std::map<Box, bool> checked_;
  std::map<Field, int> reads_;
  std::vector<std::string> captions_;
  std::vector<Label> labels_;
  DrawRun run_;
  bool closed_ = false;
  std::int64_t now_ = 0;
  std::multimap<std::int64_t, std::function<void(ControlModel&)>> events_;
  std::vector<std::int64_t> pauses_;
  int writesAfterClose_ = 0;
};

}  // namespace tavrilo::testing
