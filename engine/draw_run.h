#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

#include "engine/candidate_pool.h"
#include "engine/draw_record.h"
#include "engine/draw_view.h"

namespace tavrilo {

// The rolling effect shows kRollCount numbers, the k-th (1 ... kRollCount) after a pause of
// RollPause(k) = (10 - k) x 30 ms (270, 240, 210, 180, 150), then the result for kResultShow.
inline constexpr int kRollCount = 5;
constexpr std::chrono::milliseconds RollPause(int k) { return std::chrono::milliseconds((10 - k) * 30); }
inline constexpr std::chrono::milliseconds kResultShow{1500};

// The draw that one click on the draw button starts, run a step at a time so that the
// window handles its events in between. Click runs the first step; the window then runs
// Step each time Due() comes, until Running() turns false. Before each number the range, the
// record and both check boxes are read afresh; the count is read once, at the click. With
// the effect off, the rest of the draw is one step.
class DrawRun {
 public:
  using Clock = std::chrono::steady_clock;

  // recordLimit is the record's capacity in bytes: a number that might not fit ends the draw
  // as an empty pool does.
  explicit DrawRun(std::size_t recordLimit = kRecordLimitBytes) : recordLimit_(recordLimit) {}

  // A click at now: starts a draw and runs its first step. While a draw runs, a click does
  // nothing and returns false.
  bool Click(DrawView& view, Clock::time_point now);
  // Runs the step that is due. A pause counts from the moment its step was due, not from
  // when that step ran, so that late steps do not add up.
  void Step(DrawView& view);
  // Ends a running draw without touching the window again (the window has closed).
  void Abandon() { phase_ = Phase::Idle; }

  bool Running() const { return phase_ != Phase::Idle; }
  // When the next step is due, while Running().
  Clock::time_point Due() const { return due_; }

 private:
  enum class Phase {
    Idle,
    Rolling,  // the next step shows rolling number rolled_ + 1
    Showing,  // the result is shown; the next step records it
  };

  // Starts the next number of the draw, or ends the draw when none is left.
  void NextNumber(DrawView& view);
  void Roll(DrawView& view);
  void EndNumber(DrawView& view);
  void Finish(DrawView& view);
  void WaitFor(std::chrono::milliseconds pause) { due_ += pause; }

  std::size_t recordLimit_;
  Phase phase_ = Phase::Idle;
  Clock::time_point due_{};
  std::int64_t numbersLeft_ = 0;
  // The number being drawn: its pool, whether it can be drawn at all, how many rolling
  // numbers it has shown and its result.
  CandidatePool pool_;
  bool available_ = false;
  int rolled_ = 0;
  std::int32_t drawn_ = 0;
};

}  // namespace tavrilo
