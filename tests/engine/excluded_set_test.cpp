#include <gtest/gtest.h>

#include "tests/support/row_name.h"

#include <cstdint>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "engine/excluded_set.h"

namespace tavrilo {
namespace {

// The offsets from ... to - 1.
std::vector<std::uint32_t> Offsets(std::uint32_t from, std::uint32_t to) {
  std::vector<std::uint32_t> offsets;
  for (std::uint32_t offset = from; offset < to; ++offset) offsets.push_back(offset);
  return offsets;
}

constexpr std::uint64_t kTwoTo32 = std::uint64_t{1} << 32;

struct Row {
  const char* name;
  std::uint64_t span;
  std::vector<std::uint32_t> members;  // inserted in this order, repeats included
  std::vector<std::pair<std::uint64_t, std::uint32_t>> absent;  // p and the p-th absent offset
};

class NthAbsentTest : public ::testing::TestWithParam<Row> {};

TEST_P(NthAbsentTest, CountsOnlyTheOffsetsLeftOut) {
  const Row& row = GetParam();
  ExcludedSet set(row.span);
  for (const std::uint32_t m : row.members) set.Insert(m);
  EXPECT_EQ(set.Size(), std::set<std::uint32_t>(row.members.begin(), row.members.end()).size());
  for (const std::uint32_t m : row.members) EXPECT_TRUE(set.Contains(m)) << m;
  for (const auto& [p, offset] : row.absent) {
    EXPECT_EQ(set.NthAbsent(p), offset) << "p = " << p;
    EXPECT_FALSE(set.Contains(offset)) << offset;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, NthAbsentTest,
    ::testing::Values(
        Row{"EmptySetCountsFromZero", 10, {}, {{1, 0}, {10, 9}}},
        Row{"LeadingMembersAreSkipped", 10, {0, 1, 2}, {{1, 3}, {7, 9}}},
        Row{"MembersInAnyOrderWithRepeats", 20, {15, 3, 15, 7}, {{1, 0}, {4, 4}, {6, 6}, {7, 8}, {17, 19}}},
        // 128 offsets start in 64 buckets of two: the first 32 buckets hold no absent offset.
        Row{"WholeBucketsOfMembersAreSkipped", 128, Offsets(0, 64), {{1, 64}, {64, 127}}},
        // 3,000 members are more than the first buckets may hold, so the buckets are recut
        // finer; 5,003 offsets leave a last bucket narrower than the others.
        Row{"RecutBucketsKeepTheNarrowLastOne", 5003, Offsets(0, 3000), {{1, 3000}, {2003, 5002}}},
        Row{"FullThirtyTwoBitSpanReachesBothEnds", kTwoTo32, {0, 0xFFFFFFFFu},
            {{1, 1}, {kTwoTo32 - 2, 0xFFFFFFFEu}}}),
    testing::RowName());

TEST(ExcludedSetTest, InsertSaysWhetherTheOffsetIsNew) {
  ExcludedSet set(8);
  EXPECT_TRUE(set.Insert(5));
  EXPECT_FALSE(set.Insert(5));
  EXPECT_EQ(set.Size(), 1u);
  EXPECT_EQ(set.Span(), 8u);
}

// A span that is no multiple of the bucket width, filled far enough to be re-cut several times,
// against a plain list of members.
TEST(ExcludedSetTest, FindsEveryGapWhileBucketsAreRecut) {
  const std::uint32_t span = 5003;
  ExcludedSet set(span);
  std::vector<bool> member(span, false);
  std::mt19937 gen(7);
  for (int round = 0; round < 4; ++round) {
    for (int i = 0; i < 1000; ++i) {
      const auto offset = static_cast<std::uint32_t>(gen() % span);
      EXPECT_EQ(set.Insert(offset), !member[offset]);
      member[offset] = true;
    }
    std::uint64_t p = 0;
    for (std::uint32_t offset = 0; offset < span; ++offset) {
      ASSERT_EQ(set.Contains(offset), member[offset]);
      if (!member[offset]) {
        ASSERT_EQ(set.NthAbsent(++p), offset);
      }
    }
    ASSERT_EQ(p, span - set.Size());
  }
}

}  // namespace
}  // namespace tavrilo
