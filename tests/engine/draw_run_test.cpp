#include <gtest/gtest.h>

#include "tests/support/row_name.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "engine/draw_run.h"
#include "engine/random.h"
#include "engine/text_to_int.h"
#include "tests/support/control_model.h"
#include "tests/support/scripted_random.h"

namespace tavrilo {
namespace {

using testing::ControlModel;
using Field = ControlModel::Field;
using Box = ControlModel::Box;
using Label = ControlModel::Label;

const std::string kFormCaption(ControlModel::kFormCaption);
const std::string kAllDrawn(ControlModel::kAllDrawn);

std::string CountCaption(int n) { return ControlModel::CountCaption(n); }

// The numbers of a record that the program wrote, in order.
std::vector<std::int32_t> Items(const std::string& record) {
  std::vector<std::int32_t> items;
  std::size_t from = 0;
  for (std::size_t slash; (slash = record.find('/', from)) != std::string::npos; from = slash + 1)
    items.push_back(TextToInt(record.substr(from, slash - from)));
  return items;
}

// The pauses of the effect for `numbers` numbers drawn one after the other.
std::vector<std::int64_t> EffectPauses(int numbers) {
  std::vector<std::int64_t> pauses;
  for (int n = 0; n < numbers; ++n) {
    for (int k = 1; k <= kRollCount; ++k) pauses.push_back(RollPause(k).count());
    pauses.push_back(kResultShow.count());
  }
  return pauses;
}

// Milliseconds that the effect of one number lasts.
std::int64_t EffectMs() {
  const std::vector<std::int64_t> pauses = EffectPauses(1);
  return std::accumulate(pauses.begin(), pauses.end(), std::int64_t{0});
}

TEST(EffectTimingTest, PausesShrinkFrom270To150AndTheResultShowsForOneAndAHalfSeconds) {
  EXPECT_EQ(EffectPauses(1), (std::vector<std::int64_t>{270, 240, 210, 180, 150, 1500}));
}

// The window runs each step when it is due, or a little later on a busy machine. However late
// the steps run, each is due where the effect's schedule puts it, counted from the click.
TEST(EffectTimingTest, StepsAreDueOnTheScheduleHoweverLateTheyRun) {
  auto previous = ReplaceProcessRandom(std::make_unique<SeededRandom>(5));
  ControlModel view;
  DrawRun run;
  const DrawRun::Clock::time_point click(std::chrono::hours(1));
  ASSERT_TRUE(run.Click(view, click));
  std::vector<std::int64_t> dueAfterClick;
  while (run.Running()) {
    dueAfterClick.push_back(std::chrono::duration_cast<std::chrono::milliseconds>(run.Due() - click).count());
    // A click while the draw runs changes nothing, not even when the next step is due.
    EXPECT_FALSE(run.Click(view, run.Due() + std::chrono::milliseconds(40)));
    run.Step(view);
  }
  ReplaceProcessRandom(std::move(previous));
  EXPECT_EQ(dueAfterClick, (std::vector<std::int64_t>{270, 510, 720, 900, 1050, 2550}));
  EXPECT_EQ(Items(view.Text(Field::Record)).size(), 1u);
}

// A model with the form's defaults and a seeded generator.
class DrawRunTest : public ::testing::Test {
 protected:
  void SetUp() override { previous_ = ReplaceProcessRandom(std::make_unique<SeededRandom>(1234)); }
  void TearDown() override { ReplaceProcessRandom(std::move(previous_)); }

  void Setup(std::string_view start, std::string_view end, std::string_view count, bool noRepeat,
             bool effect, std::string_view record = "", std::size_t recordLimit = kRecordLimitBytes) {
    model = ControlModel(recordLimit);
    model.Type(Field::Start, std::string(start));
    model.Type(Field::End, std::string(end));
    model.Type(Field::Count, std::string(count));
    model.Type(Field::Record, std::string(record));
    model.SetChecked(Box::NoRepeat, noRepeat);
    model.SetChecked(Box::Effect, effect);
  }
  // A click on the draw button, and the window's events until the draw and every scripted
  // event are over.
  void Draw() {
    model.ClickDraw();
    model.RunUntilIdle();
  }
  const std::string& Record() const { return model.Text(Field::Record); }
  const std::string& Caption() const { return model.Caption(); }
  // The label's texts while it was shown, in order.
  std::vector<std::string> ShownTexts() const {
    std::vector<std::string> texts;
    for (const Label& label : model.Labels())
      if (label.visible) texts.push_back(label.text);
    return texts;
  }
  // One of the label's properties over time, runs of equal values taken as one.
  template <typename Property>
  std::vector<Property> Changes(Property Label::*property) const {
    std::vector<Property> values;
    for (const Label& label : model.Labels())
      if (values.empty() || values.back() != label.*property) values.push_back(label.*property);
    return values;
  }

  ControlModel model;

 private:
  std::unique_ptr<RandomSource> previous_;
};

struct NothingRow {
  const char* name;
  std::string_view start, end, count;
};

class DrawNothingTest : public DrawRunTest, public ::testing::WithParamInterface<NothingRow> {};

TEST_P(DrawNothingTest, LeavesRecordAndCaptionAsTheyWere) {
  const NothingRow& row = GetParam();
  for (const bool effect : {false, true}) {
    Setup(row.start, row.end, row.count, true, effect, "7/");
    Draw();
    EXPECT_EQ(Record(), "7/");
    EXPECT_EQ(Caption(), kFormCaption);
    EXPECT_FALSE(model.LabelNow().visible);
    EXPECT_FALSE(model.Drawing());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, DrawNothingTest,
    ::testing::Values(NothingRow{"EmptyCount", "1", "44", ""}, NothingRow{"ZeroCount", "1", "44", "0"},
                      NothingRow{"NegativeCount", "1", "44", "-2"},
                      NothingRow{"LettersForCount", "1", "44", "abc"},
                      NothingRow{"FullWidthZeroCount", "1", "44", "\xA3\xB0"},
                      NothingRow{"StartAboveEnd", "9", "3", "2"},
                      NothingRow{"EveryNumberRecorded", "7", "7", "1"}),
    testing::RowName());

TEST_F(DrawRunTest, AppendsDrawnNumberAndCountsPiecesBeforeTheAppend) {
  struct Row {
    std::string_view record;
    int caption;
  };
  for (const Row& row : {Row{"7/23/", 3}, Row{"abc", 2}, Row{"3//4/", 4}, Row{"", 1}}) {
    for (const bool effect : {false, true}) {
      Setup("5", "5", "1", false, effect, row.record);
      Draw();
      EXPECT_EQ(Record(), std::string(row.record) + "5/");
      EXPECT_EQ(Caption(), CountCaption(row.caption)) << row.record;
    }
  }
}

TEST_F(DrawRunTest, NoRepeatBatchStopsWhenTheRangeIsUsedUp) {
  Setup("1", "3", "5", true, false);
  Draw();
  std::vector<std::int32_t> items = Items(Record());
  std::sort(items.begin(), items.end());
  EXPECT_EQ(items, (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_EQ(Caption(), CountCaption(3));
}

TEST_F(DrawRunTest, RepeatsAllowedDrawFromTheRangeItself) {
  Setup("10", "20", "400", false, false);
  Draw();
  const std::vector<std::int32_t> items = Items(Record());
  ASSERT_EQ(items.size(), 400u);
  EXPECT_EQ(std::set<std::int32_t>(items.begin(), items.end()).size(), 11u);
  EXPECT_EQ(*std::min_element(items.begin(), items.end()), 10);
  EXPECT_EQ(*std::max_element(items.begin(), items.end()), 20);
}

TEST_F(DrawRunTest, FullThirtyTwoBitRangeDrawsInBothModes) {
  for (const bool noRepeat : {true, false}) {
    Setup("-2147483648", "2147483647", "3", noRepeat, false);
    Draw();
    EXPECT_EQ(Items(Record()).size(), 3u);
  }
}

// With the effect off the draw's one step keeps its own running copy of the record; drawing
// the same numbers one click at a time must give the same record and caption, including
// records whose last, unterminated piece joins the first number drawn.
TEST_F(DrawRunTest, QuietBatchEqualsOneNumberPerClick) {
  struct Row {
    std::string_view start, end, record;
    bool noRepeat;
  };
  const Row rows[] = {{"1", "30", "", true},      {"1", "30", "1", true},   {"1", "30", "7/2", true},
                      {"1", "30", "abc", true},   {"1", "12", "\x81", true}, {"-9", "9", "-", true},
                      {"1", "30", "1", false},    {"0", "5", "3//", true},  {"1", "8", "5/1", true}};
  for (const Row& row : rows) {
    Setup(row.start, row.end, "20", row.noRepeat, false, row.record);
    SeedRandom(77);
    model.ClickDraw();
    EXPECT_FALSE(model.Drawing());  // the whole batch in the click's own step
    const std::string batchRecord = Record();
    const std::string batchCaption = Caption();

    Setup(row.start, row.end, "1", row.noRepeat, false, row.record);
    SeedRandom(77);
    for (int i = 0; i < 20; ++i) model.ClickDraw();
    EXPECT_EQ(batchRecord, Record()) << row.record;
    EXPECT_EQ(batchCaption, Caption()) << row.record;
  }
}

// Each number takes its random words in one order: the position drawn first, then, with the
// effect on and something to draw, five rolling positions and the result's position. With
// the effect off the first position is the result.
TEST_F(DrawRunTest, EachNumberTakesItsPositionThenFiveRollsThenTheResult) {
  // Over the pool 1 ... 44 the word w gives the position w mod 44 + 1; 1000 gives 33.
  const std::vector<std::uint64_t> words = {1000, 1001, 1002, 1003, 1004, 1005, 1006};
  struct Row {
    bool effect;
    std::string_view count;
    std::string record;
    std::vector<std::string> shown;  // the label's texts while shown
    std::size_t wordsTaken;
  };
  const Row rows[] = {
      {true, "1", "39/", {"", "34", "35", "36", "37", "38", "39", ""}, 7},
      // The second number is drawn from the 43 left after 33: 1001 mod 43 + 1 = 13.
      {false, "2", "33/13/", {}, 2},
  };
  for (const Row& row : rows) {
    Setup("1", "44", row.count, true, row.effect);
    auto scripted = std::make_unique<testing::ScriptedRandom>(words);
    const testing::ScriptedRandom& source = *scripted;
    ReplaceProcessRandom(std::move(scripted));
    Draw();
    EXPECT_EQ(Record(), row.record);
    EXPECT_EQ(ShownTexts(), row.shown);
    EXPECT_EQ(source.Taken(), row.wordsTaken);
    ReplaceProcessRandom(std::make_unique<SeededRandom>(1234));
  }
}

TEST_F(DrawRunTest, RecordNeverGrowsPastItsLimit) {
  Setup("1", "9", "2147483647", false, false, "", 101);
  Draw();
  EXPECT_EQ(Record().size(), 100u);  // fifty "n/" items; a fifty-first would pass 101
  EXPECT_EQ(Caption(), CountCaption(50));

  Setup("1", "1000", "5", false, true, std::string(95, 'x'), 99);
  Draw();
  EXPECT_EQ(Record(), std::string(95, 'x'));  // "1000/" might not fit: the draw ends as if nothing were left
  EXPECT_EQ(ShownTexts(), (std::vector<std::string>{"", kAllDrawn, ""}));
}

// The limit is inclusive: a record may fill it to the last byte, with the effect and without.
TEST_F(DrawRunTest, RecordFillsExactlyToItsLimit) {
  for (const bool effect : {false, true}) {
    Setup("1", "9", "60", false, effect, "", 100);
    Draw();
    EXPECT_EQ(Record().size(), 100u) << "effect " << effect;  // fifty "n/" items
    EXPECT_EQ(Caption(), CountCaption(50)) << "effect " << effect;
  }
}

// Text typed into the results box during the effect can leave no room for the number being
// drawn: the number is dropped and the draw ends, with the typed text kept as it is.
TEST_F(DrawRunTest, NumberThatNoLongerFitsAfterAnEditIsDropped) {
  Setup("1", "9", "3", false, true, "", 10);
  model.At(100, [](ControlModel& m) { m.Type(Field::Record, "xxxxxxxxx"); });
  Draw();
  EXPECT_EQ(Record(), "xxxxxxxxx");  // "xxxxxxxxx" + "n/" would be 11 bytes
  EXPECT_EQ(Caption(), kFormCaption);
  EXPECT_FALSE(model.LabelNow().visible);
  EXPECT_EQ(model.Pauses().size(), 6u);  // one number's effect, then the draw ended
}

TEST_F(DrawRunTest, EffectPausesRollsPoolNumbersAndShowsResultInRed) {
  Setup("10", "20", "2", true, true, "12/15/");
  Draw();
  EXPECT_EQ(model.Pauses(), EffectPauses(2));
  const std::vector<std::int32_t> items = Items(Record());
  ASSERT_EQ(items.size(), 4u);
  // Rolled numbers are members of the pool, never bare positions or recorded numbers.
  const std::set<std::string> pool = {"10", "11", "13", "14", "16", "17", "18", "19", "20"};
  std::vector<std::string> results;
  for (const Label& label : model.Labels()) {
    if (!label.text.empty()) {
      EXPECT_TRUE(pool.count(label.text)) << label.text;
    }
    if (label.red) results.push_back(label.text);
  }
  // Each result is shown in red, then the colour goes back to the default.
  EXPECT_EQ(results, (std::vector<std::string>{std::to_string(items[2]), std::to_string(items[3])}));
  EXPECT_EQ(Changes(&Label::red), (std::vector<bool>{false, true, false, true, false}));
  EXPECT_FALSE(model.LabelNow().visible);
  EXPECT_FALSE(model.LabelNow().red);
  EXPECT_EQ(Caption(), CountCaption(4));
}

TEST_F(DrawRunTest, EffectLabelStaysShownAndBlankBetweenNumbers) {
  Setup("1", "44", "2", true, true);
  model.At(EffectMs() - 1, [](ControlModel& m) { EXPECT_TRUE(m.LabelNow().visible); });
  Draw();
  // Shown at the click, hidden only once the last number is recorded.
  EXPECT_EQ(Changes(&Label::visible), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(model.LabelNow().at, 2 * EffectMs());
  // From the end of the first result until the second number's first rolling number, the
  // label is blank in its default colour.
  const std::vector<Label>& labels = model.Labels();
  const auto firstResult = std::find_if(labels.begin(), labels.end(), [](const Label& l) { return l.red; });
  ASSERT_NE(firstResult, labels.end());
  const auto nextRoll =
      std::find_if(firstResult + 1, labels.end(), [](const Label& l) { return !l.text.empty(); });
  ASSERT_NE(nextRoll, labels.end());
  ASSERT_GT(nextRoll - firstResult, 1);
  for (auto label = firstResult + 1; label != nextRoll; ++label) {
    EXPECT_TRUE(label->visible && label->text.empty() && !label->red);
  }
  EXPECT_EQ((firstResult + 1)->at, EffectMs());
  EXPECT_EQ(nextRoll->at, EffectMs() + RollPause(1).count());
}

TEST_F(DrawRunTest, EmptyPoolShowsAllDrawnWithoutRed) {
  Setup("9", "3", "2", true, true);
  Draw();
  EXPECT_EQ(model.Pauses(), EffectPauses(1));
  // Blank through the five pauses, then "都选完啦!" for the result's time, then blank.
  EXPECT_EQ(ShownTexts(), (std::vector<std::string>{"", kAllDrawn, ""}));
  for (const Label& label : model.Labels()) {
    EXPECT_FALSE(label.red);
    if (label.text == kAllDrawn) {
      EXPECT_EQ(label.at, EffectMs() - kResultShow.count());
    }
  }
  EXPECT_EQ(Record(), "");
  EXPECT_EQ(Caption(), kFormCaption);
  EXPECT_FALSE(model.LabelNow().visible);
}

// Events that arrive while the effect runs.
TEST_F(DrawRunTest, SecondClickDuringEffectIsIgnored) {
  Setup("1", "44", "1", true, true);
  model.At(100, [](ControlModel& m) { m.ClickDraw(); });
  model.At(2000, [](ControlModel& m) { m.ClickDraw(); });
  Draw();
  EXPECT_EQ(Items(Record()).size(), 1u);
  EXPECT_EQ(model.Pauses().size(), 6u);
  EXPECT_FALSE(model.Drawing());
}

TEST_F(DrawRunTest, ClickAfterTheDrawEndedStartsAnother) {
  Setup("1", "44", "1", true, true);
  model.At(EffectMs() + 1, [](ControlModel& m) { m.ClickDraw(); });
  Draw();
  EXPECT_EQ(Items(Record()).size(), 2u);
  EXPECT_EQ(model.Pauses(), EffectPauses(2));
  EXPECT_EQ(Caption(), CountCaption(2));
}

TEST_F(DrawRunTest, RestartDuringEffectContinuesOnClearedRecord) {
  Setup("1", "44", "2", true, true, "5/9/");
  model.At(1000, [](ControlModel& m) { m.ClickRestart(); });
  Draw();
  EXPECT_EQ(Items(Record()).size(), 2u);
  EXPECT_EQ(model.Captions(), (std::vector<std::string>{kFormCaption, std::string(ControlModel::kCaptionHead),
                                                        CountCaption(1), CountCaption(2)}));
}

// Restart empties the record and writes the bare caption, even with nothing drawn yet, and
// leaves the fields and the effect label alone.
TEST_F(DrawRunTest, RestartClearsRecordAndCaptionOnly) {
  for (const std::string record : {"", "5/9/"}) {
    Setup("3", "7", "2", false, true, record);
    model.ClickRestart();
    EXPECT_EQ(Record(), "");
    EXPECT_EQ(model.Captions(), (std::vector<std::string>{kFormCaption, std::string(ControlModel::kCaptionHead)}))
        << record;
    EXPECT_EQ(model.Labels().size(), 1u);
    EXPECT_EQ(model.Text(Field::Start), "3");
    EXPECT_EQ(model.Text(Field::End), "7");
    EXPECT_EQ(model.Text(Field::Count), "2");
  }
}

TEST_F(DrawRunTest, EditsDuringEffectApplyToTheNextNumberButNotTheCount) {
  Setup("1", "44", "2", true, true);
  model.At(2000, [](ControlModel& m) {
    m.Type(Field::Start, "100");
    m.Type(Field::End, "100");
    m.Type(Field::Count, "9");
  });
  Draw();
  const std::vector<std::int32_t> items = Items(Record());
  ASSERT_EQ(items.size(), 2u);
  EXPECT_LE(items[0], 44);
  EXPECT_EQ(items[1], 100);
  EXPECT_EQ(model.Reads(Field::Count), 1);
}

TEST_F(DrawRunTest, ClearingEffectMidBatchKeepsLabelShownBlankUntilTheEnd) {
  Setup("1", "44", "3", true, true);
  model.At(2000, [](ControlModel& m) { m.SetChecked(Box::Effect, false); });
  Draw();
  EXPECT_EQ(Items(Record()).size(), 3u);
  EXPECT_EQ(model.Pauses().size(), 6u);
  EXPECT_EQ(ShownTexts().back(), "");
  EXPECT_FALSE(model.LabelNow().visible);
  EXPECT_FALSE(model.LabelNow().red);
}

TEST_F(DrawRunTest, ClosingDuringEffectEndsBatchQuietly) {
  // Closed within the first number's effect, the window gets that number no more.
  for (const std::int64_t closeAt : {std::int64_t{100}, std::int64_t{1300}, EffectMs() - 1, EffectMs() + 450}) {
    Setup("1", "44", "2", true, true, "8/");
    model.At(closeAt, [](ControlModel& m) { m.Close(); });
    Draw();
    EXPECT_EQ(model.WritesAfterClose(), 0) << closeAt;
    EXPECT_EQ(Items(Record()).size(), closeAt < EffectMs() ? 1u : 2u) << closeAt;
    EXPECT_FALSE(model.Drawing());
  }
}

}  // namespace
}  // namespace tavrilo
