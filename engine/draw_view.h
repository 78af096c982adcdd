#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tavrilo {

// The window as a draw and a restart see it: what the user has set, the record, and what a
// draw shows. Texts are GB18030 bytes. What is shown is painted when the window next
// handles its events.
class DrawView {
 public:
  virtual ~DrawView() = default;

  // The fields as they read now; an empty field reads as "".
  virtual std::string CountText() = 0;
  virtual std::string StartText() = 0;
  virtual std::string EndText() = 0;
  // The record: the results box's text as it stands now.
  virtual std::string Record() = 0;
  // Whether 不允许重复 and 摇号特效 are checked now.
  virtual bool NoRepeat() = 0;
  virtual bool EffectOn() = 0;

  // Adds items ("n/", one or more) at the end of the record, leaving the rest as it is.
  virtual void AppendItems(std::string_view items) = 0;
  // Empties the record.
  virtual void ClearRecord() = 0;
  // The results caption with the drawn count ("抽号结果  已抽取:N个"), or without one
  // ("抽号结果").
  virtual void SetDrawnCount(std::int64_t count) = 0;
  virtual void ClearDrawnCount() = 0;

  // The effect label over the fields: shown and blank, in its default colour; a rolling
  // number in that colour; the result in red; "都选完啦!" in the colour it has; hidden.
  virtual void ShowBlank() = 0;
  virtual void ShowRolling(std::int32_t n) = 0;
  virtual void ShowResult(std::int32_t n) = 0;
  virtual void ShowAllDrawn() = 0;
  virtual void HideEffect() = 0;
};

}  // namespace tavrilo
