#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/draw_record.h"
#include "engine/draw_view.h"

namespace tavrilo {

// 1 while a draw batch runs, 0 otherwise; a click during a batch is ignored.
extern int DrawBusy;

// The rolling effect shows kRollCount numbers, the k-th (1 ... kRollCount) after a pause of
// RollPauseMs(k) = (10 - k) x 30 ms (270, 240, 210, 180, 150), then the result for kResultShowMs.
inline constexpr int kRollCount = 5;
constexpr std::int32_t RollPauseMs(int k) { return (10 - k) * 30; }
inline constexpr std::int32_t kResultShowMs = 1500;

// The draw button's click: draws as many numbers as the count field asks, each from a
// fresh candidate pool, with the rolling effect when it is on, appending each to the
// record and updating the drawn-count caption. recordLimit is the record's capacity.
void HandleDrawClick(DrawView& view, std::size_t recordLimit = kRecordLimitBytes);

}  // namespace tavrilo
