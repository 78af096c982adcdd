#include "engine/draw_run.h"

#include <string>
#include <utility>

#include "engine/random.h"
#include "engine/text_to_int.h"

namespace tavrilo {

namespace {

// An empty pool still takes one word from the generator, so that every number of a draw
// consumes the same draws however the pool turns out.
std::uint64_t DrawPosition(const CandidatePool& pool) {
  return static_cast<std::uint64_t>(RandomBetween(1, static_cast<std::int64_t>(pool.Size())));
}

// A number can be drawn when the pool holds one and the record has room for any of them.
bool Available(const CandidatePool& pool, std::size_t recordBytes, std::size_t recordLimit) {
  return !pool.Empty() && recordBytes + pool.LongestItemBytes() <= recordLimit;
}

// The caption's count: the record's pieces before the append, plus one, the sum formed in
// double precision.
std::int64_t DrawnCount(std::int64_t pieces) { return static_cast<std::int64_t>(static_cast<double>(pieces) + 1.0); }

// The rest of a draw once the effect is off: no events are handled from here on, so nothing
// but the draw itself changes the window. The pool and the scan of the record are therefore
// kept up to date here instead of being rebuilt for every number, and the window is written
// once at the end: the same items and caption, in linear time.
void DrawQuietly(DrawView& view, const DrawRecord& record, bool noRepeat, CandidatePool pool,
                 std::uint64_t position, std::int64_t numbersLeft, std::size_t recordLimit) {
  if (!Available(pool, record.size(), recordLimit)) return;
  RecordScan scan;
  scan.Feed(record);
  std::string items;
  std::int64_t piecesBeforeLast = 0;
  while (true) {
    const std::int32_t drawn = pool.At(position);
    const std::string digits = DecimalText(drawn);
    piecesBeforeLast = scan.Pieces();
    // The new item is whatever stood after the last separator followed by the digits;
    // after the first append that is the drawn number itself.
    std::int32_t recorded = drawn;
    if (noRepeat && (scan.Tail().empty() || ParseItem(scan.Tail() + digits, recorded))) {
      pool.Exclude(recorded);
    }
    items += digits;
    items += '/';
    scan.Feed(digits);
    scan.Feed("/");
    if (--numbersLeft == 0) break;
    position = DrawPosition(pool);
    if (!Available(pool, record.size() + items.size(), recordLimit)) break;
  }
  view.AppendItems(items);
  view.SetDrawnCount(DrawnCount(piecesBeforeLast));
}

}  // namespace

bool DrawRun::Click(DrawView& view, Clock::time_point now) {
  if (Running()) return false;
  due_ = now;
  numbersLeft_ = TextToInt(view.CountText());
  NextNumber(view);
  return true;
}

void DrawRun::Step(DrawView& view) {
  switch (phase_) {
    case Phase::Idle: break;
    case Phase::Rolling: Roll(view); break;
    case Phase::Showing: EndNumber(view); break;
  }
}

void DrawRun::NextNumber(DrawView& view) {
  if (numbersLeft_ <= 0) {
    Finish(view);
    return;
  }
  const std::int32_t start = TextToInt(view.StartText());
  const std::int32_t end = TextToInt(view.EndText());
  const DrawRecord record = view.Record();
  const bool noRepeat = view.NoRepeat();
  pool_ = BuildCandidatePool(record, start, end, noRepeat);
  const std::uint64_t index = DrawPosition(pool_);
  available_ = Available(pool_, record.size(), recordLimit_);
  if (!view.EffectOn()) {
    DrawQuietly(view, record, noRepeat, std::move(pool_), index, numbersLeft_, recordLimit_);
    Finish(view);
    return;
  }
  view.ShowBlank();
  rolled_ = 0;
  phase_ = Phase::Rolling;
  WaitFor(RollPause(1));
}

void DrawRun::Roll(DrawView& view) {
  ++rolled_;
  if (available_) view.ShowRolling(pool_.At(DrawPosition(pool_)));
  if (rolled_ < kRollCount) {
    WaitFor(RollPause(rolled_ + 1));
    return;
  }
  // The last rolling number gives way to the result before it is ever painted; it is still
  // drawn, so that every number takes its random words in the same order.
  if (available_) {
    drawn_ = pool_.At(DrawPosition(pool_));
    view.ShowResult(drawn_);
  } else {
    view.ShowAllDrawn();
  }
  phase_ = Phase::Showing;
  WaitFor(kResultShow);
}

void DrawRun::EndNumber(DrawView& view) {
  view.ShowBlank();
  if (!available_) {
    Finish(view);
    return;
  }
  // The record is read again: it may have been edited or cleared while the effect ran.
  const DrawRecord record = view.Record();
  const std::string item = DecimalText(drawn_) + '/';
  if (record.size() + item.size() > recordLimit_) {
    Finish(view);
    return;
  }
  view.AppendItems(item);
  view.SetDrawnCount(DrawnCount(CountDrawnItems(record)));
  --numbersLeft_;
  NextNumber(view);
}

void DrawRun::Finish(DrawView& view) {
  view.HideEffect();
  phase_ = Phase::Idle;
}

}  // namespace tavrilo
