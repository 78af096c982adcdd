/*
 * Tests BuildCandidatePool and CandidatePool by reading the pool back in order through At(1) to
 * At(Size()). The lists are compared with hand-written ones for small cases and with the reference
 * listing for random records. Records are items that end in '/'. With noRepeat, recorded numbers
 * inside the range are left out; without it, the whole range stays. Separate tests cover the full
 * 32-bit range, Exclude, and the byte length of the longest item.
 */
#include <gtest/gtest.h>

#include "tests/support/row_name.h"

#include <random>
#include <vector>

#include "tests/support/reference.h"
#include "engine/candidate_pool.h"

namespace tavrilo {
namespace {

std::vector<std::int32_t> Listed(const CandidatePool& pool) {
  std::vector<std::int32_t> numbers;
  // Positions are 1-based and run up to Size(), so an empty pool gives an empty list.
  for (std::uint64_t p = 1; p <= pool.Size(); ++p) numbers.push_back(pool.At(p));
  return numbers;
}

struct Row {
  const char* name;
  std::string_view record;
  std::int32_t start;
  std::int32_t end;
  bool noRepeat;
  std::vector<std::int32_t> pool;
};

class BuildCandidatePoolTest : public ::testing::TestWithParam<Row> {};

TEST_P(BuildCandidatePoolTest, ListsTheNumbersThatMayBeDrawn) {
  const Row& row = GetParam();
  EXPECT_EQ(Listed(BuildCandidatePool(row.record, row.start, row.end, row.noRepeat)), row.pool);
}

// Items compare as text: "01" and "2 " are not the text of 1 or 2, so the pool keeps 1, 2 and 3.
// Likewise, "-2/" removes only -2 from -3..-1.
INSTANTIATE_TEST_SUITE_P(
    Rows, BuildCandidatePoolTest,
    ::testing::Values(
        Row{"SingleNumberRange", "", 5, 5, true, {5}},
        Row{"SingleNumberRangeWithRepeats", "", 5, 5, false, {5}},
        Row{"RepeatsAllowedKeepTheRangeStart", "12/", 10, 13, false, {10, 11, 12, 13}},
        Row{"RecordedNumbersLeaveGaps", "12/15/", 10, 20, true, {10, 11, 13, 14, 16, 17, 18, 19, 20}},
        Row{"StartAboveEndIsEmpty", "", 3, 2, true, {}},
        Row{"StartAboveEndIsEmptyWithRepeats", "", 3, 2, false, {}},
        Row{"EverythingRecordedIsEmpty", "2/1/3/", 1, 3, true, {}},
        Row{"NumbersOutsideTheRangeHaveNoEffect", "0/4/-1/", 1, 3, true, {1, 2, 3}},
        Row{"ItemsCompareAsText", "01/2 /", 1, 3, true, {1, 2, 3}},
        Row{"NegativeRange", "-2/", -3, -1, true, {-3, -1}},
        Row{"DuplicateItemsLeaveOneGap", "2/2/2/", 1, 3, true, {1, 3}}),
    testing::RowName());

TEST(CandidatePoolTest, FullThirtyTwoBitRangeHoldsEveryNumber) {
  for (const bool noRepeat : {true, false}) {
    const CandidatePool pool = BuildCandidatePool("0/-2147483648/", INT32_MIN, INT32_MAX, noRepeat);
    // With repeats allowed the pool holds 2^32 numbers. With noRepeat, the recorded 0 and
    // INT32_MIN leave 2^32 - 2, and the first number becomes INT32_MIN + 1.
    const std::uint64_t all = std::uint64_t{1} << 32;
    EXPECT_EQ(pool.Size(), noRepeat ? all - 2 : all);
    EXPECT_EQ(pool.At(1), noRepeat ? INT32_MIN + 1 : INT32_MIN);
    EXPECT_EQ(pool.At(pool.Size()), INT32_MAX);
  }
}

TEST(CandidatePoolTest, ExcludeTakesOnlyNumbersOfTheRange) {
  CandidatePool pool(1, 5);
  // Excluding 3 twice removes it only once, and 9 lies outside 1..5, so it changes nothing.
  pool.Exclude(3);
  pool.Exclude(3);
  pool.Exclude(9);
  EXPECT_EQ(Listed(pool), (std::vector<std::int32_t>{1, 2, 4, 5}));
}

TEST(CandidatePoolTest, LongestItemComesFromEitherEnd) {
  // The longest item is the text of the start or the end plus '/'. Here "-5/" has 3 bytes and
  // "100/" has 4, so 4 is the answer. For INT32_MIN, "-2147483648/" has 12.
  EXPECT_EQ(CandidatePool(-5, 100).LongestItemBytes(), 4u);    // "100/"
  EXPECT_EQ(CandidatePool(-500, 10).LongestItemBytes(), 5u);   // "-500/"
  EXPECT_EQ(CandidatePool(INT32_MIN, 0).LongestItemBytes(), 12u);
}

// Random records over an alphabet rich in separators, signs, zeros and two-byte lead bytes,
// against the straightforward listing that searches the record for every number.
TEST(CandidatePoolTest, AgreesWithStraightforwardListingOnRandomRecords) {
  // "//" makes empty items and "1/" glues a digit to a separator. The lone "\x81" and the two-byte
  // pair put lead bytes next to digits and separators.
  const std::vector<std::string> alphabet = {"0", "1", "2", "9", "-", "/", "//", "1/", "\x81", "\xB3\xE9", "a"};
  std::mt19937 gen(20261211);
  for (int round = 0; round < 3000; ++round) {
    std::string record;
    const int pieces = static_cast<int>(gen() % 24);
    for (int i = 0; i < pieces; ++i) record += alphabet[gen() % alphabet.size()];
    // start falls in -30..29 and end in start - 20 to start + 279. So about one round in fifteen
    // has end below start and an empty pool.
    const auto start = static_cast<std::int32_t>(gen() % 60) - 30;
    const auto end = start + static_cast<std::int32_t>(gen() % 300) - 20;
    // noRepeat holds in three rounds out of four.
    const bool noRepeat = gen() % 4 != 0;
    // ASSERT stops at the first differing round, and the message gives the record and range needed
    // to replay it.
    ASSERT_EQ(Listed(BuildCandidatePool(record, start, end, noRepeat)),
              reference::ListCandidates(record, start, end, noRepeat))
        << "record '" << record << "' range " << start << ".." << end << " noRepeat " << noRepeat;
  }
}

}  // namespace
}  // namespace tavrilo
