#include <gtest/gtest.h>

#include <vector>

#include "engine/random.h"
#include "tests/support/row_name.h"
#include "tests/support/scripted_random.h"

namespace tavrilo {
namespace {

// Puts a seeded generator in place for one test and restores the process's own after it.
class SeededGenerator : public ::testing::Test {
 protected:
  void SetUp() override { previous_ = ReplaceProcessRandom(std::make_unique<SeededRandom>(20261211)); }
  void TearDown() override { ReplaceProcessRandom(std::move(previous_)); }

 private:
  std::unique_ptr<RandomSource> previous_;
};

using RandomBetweenTest = SeededGenerator;

TEST_F(RandomBetweenTest, StaysWithinEitherOrderOfBounds) {
  for (int i = 0; i < 2000; ++i) {
    const std::int64_t up = RandomBetween(-3, 4);
    const std::int64_t down = RandomBetween(4, -3);
    ASSERT_TRUE(up >= -3 && up <= 4) << up;
    ASSERT_TRUE(down >= -3 && down <= 4) << down;
  }
  EXPECT_EQ(RandomBetween(9, 9), 9);
  EXPECT_EQ(RandomBetween(INT64_MAX, INT64_MAX), INT64_MAX);
}

TEST_F(RandomBetweenTest, ReachesBothEndsOfASmallSpan) {
  std::vector<int> seen(3, 0);
  for (int i = 0; i < 300; ++i) ++seen[static_cast<std::size_t>(RandomBetween(1, 3) - 1)];
  for (const int count : seen) EXPECT_GT(count, 0);
}

// Rejection by hand: for a span that does not divide 2^64 the lowest (2^64 mod span) words
// must be thrown away and the next word decides; a power of two never throws one away.
struct RejectionRow {
  const char* name;
  std::int64_t lo;
  std::int64_t hi;
  std::vector<std::uint64_t> words;
  std::int64_t drawn;
  std::size_t wordsTaken;
};

class RejectionTest : public ::testing::TestWithParam<RejectionRow> {};

TEST_P(RejectionTest, ThrowsAwayWordsBelowTheThresholdOnly) {
  const RejectionRow& row = GetParam();
  auto scripted = std::make_unique<testing::ScriptedRandom>(row.words);
  const testing::ScriptedRandom& words = *scripted;
  auto previous = ReplaceProcessRandom(std::move(scripted));
  const std::int64_t drawn = RandomBetween(row.lo, row.hi);
  const std::size_t taken = words.Taken();
  ReplaceProcessRandom(std::move(previous));
  EXPECT_EQ(drawn, row.drawn);
  EXPECT_EQ(taken, row.wordsTaken);
}

constexpr std::uint64_t kTwoTo32 = std::uint64_t{1} << 32;

INSTANTIATE_TEST_SUITE_P(
    Rows, RejectionTest,
    ::testing::Values(
        RejectionRow{"SpanOneTakesOneWord", 9, 9, {0, 5}, 9, 1},
        RejectionRow{"PowerOfTwoKeepsWordZero", 0, 7, {0, 5}, 0, 1},
        RejectionRow{"PowerOfTwoTakesTheLowBits", 0, 7, {UINT64_MAX, 5}, 7, 1},
        // 2^64 mod 3 = 1: the word 0 is thrown away, the word 1 is the lowest kept.
        RejectionRow{"SpanThreeThrowsAwayWordZero", 1, 3, {0, 5}, 3, 2},
        RejectionRow{"SpanThreeThrowsAwayEveryWordZero", 1, 3, {0, 0, 0, 7}, 2, 4},
        RejectionRow{"SpanThreeKeepsWordOne", 1, 3, {1, 0}, 2, 1},
        // 2^64 mod (2^32 - 1) = 1.
        RejectionRow{"SpanTwoTo32LessOneThrowsAwayWordZero", 0, kTwoTo32 - 2, {0, kTwoTo32}, 1, 2},
        RejectionRow{"SpanTwoTo32KeepsWordZero", INT32_MIN, INT32_MAX, {0, 5}, INT32_MIN, 1},
        // 2^64 mod (3 * 2^62) = 2^62: a threshold far beyond 32 bits.
        RejectionRow{"SpanThreeTimesTwoTo62ThrowsAwayBelowTwoTo62", INT64_MIN, (std::int64_t{1} << 62) - 1,
                     {(std::uint64_t{1} << 62) - 1, std::uint64_t{1} << 62}, INT64_MIN + (std::int64_t{1} << 62), 2}),
    testing::RowName());

TEST(SeededRandomTest, SameSeedGivesSameSequenceThroughSeedRandom) {
  auto previous = ReplaceProcessRandom(std::make_unique<SeededRandom>(1));
  SeedRandom(424242);
  std::vector<std::int64_t> first;
  first.reserve(50);
  for (int i = 0; i < 50; ++i) first.push_back(RandomBetween(INT32_MIN, INT32_MAX));
  SeedRandom(424242);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(RandomBetween(INT32_MIN, INT32_MAX), first[static_cast<std::size_t>(i)]);
  ReplaceProcessRandom(std::move(previous));
}

TEST(SystemRandomTest, SeedDoesNotMakeDrawsRepeatable) {
  // The operating system's source holds the state; a known 32-bit seed must not replace it.
  SystemRandom a;
  SystemRandom b;
  a.Seed(1);
  b.Seed(1);
  std::vector<std::uint64_t> wordsA;
  std::vector<std::uint64_t> wordsB;
  for (int i = 0; i < 8; ++i) {
    wordsA.push_back(a.Next());
    wordsB.push_back(b.Next());
  }
  EXPECT_NE(wordsA, wordsB);
}

// Chi-square of draws over equal-width buckets; the critical values are those of p = 1e-6,
// so a fair generator fails about once in a million runs with this fixed seed: never.
struct UniformityRow {
  const char* name;
  std::int64_t lo;
  std::int64_t hi;
  int buckets;
  double critical;
};

class UniformityTest : public ::testing::TestWithParam<UniformityRow> {};

TEST_P(UniformityTest, BucketsFillEvenly) {
  const UniformityRow& row = GetParam();
  auto previous = ReplaceProcessRandom(std::make_unique<SeededRandom>(99));
  const std::uint64_t span = static_cast<std::uint64_t>(row.hi - row.lo) + 1;
  const int draws = 300000;
  std::vector<double> counts(static_cast<std::size_t>(row.buckets), 0.0);
  for (int i = 0; i < draws; ++i) {
    const auto offset = static_cast<std::uint64_t>(RandomBetween(row.lo, row.hi) - row.lo);
    ++counts[static_cast<std::size_t>(offset * static_cast<std::uint64_t>(row.buckets) / span)];
  }
  ReplaceProcessRandom(std::move(previous));
  const double expected = static_cast<double>(draws) / row.buckets;
  double chiSquare = 0;
  for (const double count : counts) chiSquare += (count - expected) * (count - expected) / expected;
  EXPECT_LT(chiSquare, row.critical);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, UniformityTest,
    ::testing::Values(
        // 3 * 2^30 values: taking a 32-bit word modulo the span would give the first bucket half the draws.
        UniformityRow{"ThreeQuartersOfTwoTo32", 1, 3LL << 30, 3, 27.63},
        UniformityRow{"FormDefaultRange", 1, 44, 44, 102.2},
        UniformityRow{"FullSigned32BitRange", INT32_MIN, INT32_MAX, 64, 131.37},
        UniformityRow{"PoolOfTwoTo32Positions", 1, 1LL << 32, 256, 377.08}),
    testing::RowName());

}  // namespace
}  // namespace tavrilo
