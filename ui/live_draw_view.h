#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/draw_view.h"

namespace tavrilo::ui {

struct FormControls;

// A draw's view of the live window's controls, which must outlive the view. It also keeps
// the items that draws append, for the announcement of what a click drew.
class LiveDrawView final : public DrawView {
 public:
  explicit LiveDrawView(const FormControls& controls) : controls_(controls) {}

  std::string CountText() override;
  std::string StartText() override;
  std::string EndText() override;
  std::string Record() override;
  bool NoRepeat() override;
  bool EffectOn() override;
  void AppendItems(std::string_view items) override;
  void ClearRecord() override;
  void SetDrawnCount(std::int64_t count) override;
  void ClearDrawnCount() override;
  void ShowBlank() override;
  void ShowRolling(std::int32_t n) override;
  void ShowResult(std::int32_t n) override;
  void ShowAllDrawn() override;
  void HideEffect() override;

  // The items appended since the last call, in order.
  std::string TakeAppended();

 private:
  const FormControls& controls_;
  std::string appended_;
};

}  // namespace tavrilo::ui
