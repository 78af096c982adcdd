/*
 * Checks the GB18030 codec without ICU. Fixed rows pin exact bytes for chosen characters in both
 * directions. Malformed rows pin what bad byte sequences decode to, and a few encoder rows pin how
 * unpaired surrogates encode. The exhaustive tests fold the codec's results on the shared probe
 * sets into a Digest, then compare its count and hash with constants from the digest header. That
 * way agreement with ICU is checked on machines that lack ICU, and any change to a probe set or a
 * result shows up as a changed count or hash.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "tests/support/row_name.h"

#include "codec/gb18030.h"
#include "tests/codec/gb18030_digest.h"
#include "tests/codec/gb18030_probes.h"

namespace tavrilo {
namespace {

namespace p = gb18030_probes;
namespace d = gb18030_digest;

struct CodeRow {
  const char* name;
  std::u16string_view text;
  std::string_view bytes;
};

class Gb18030CodeTest : public ::testing::TestWithParam<CodeRow> {};

// Every row must hold in both directions, so only inputs with a single encoding belong here.
TEST_P(Gb18030CodeTest, EncodesAndDecodesBothWays) {
  const CodeRow& row = GetParam();
  EXPECT_EQ(EncodeGb18030(row.text), row.bytes);
  EXPECT_EQ(DecodeGb18030(row.bytes), row.text);
}

// The rows sit at the edges of the code space, at the first and last four-byte BMP codes and the
// first and last supplementary codes. An off-by-one in the offset arithmetic therefore shows in at
// least one of them.
INSTANTIATE_TEST_SUITE_P(
    Rows, Gb18030CodeTest,
    ::testing::Values(CodeRow{"AsciiIsOneByte", u"7/23/\n", "7/23/\n"},
                      CodeRow{"GbkCharacterIsTwoBytes", u"抽号", "\xB3\xE9\xBA\xC5"},
                      CodeRow{"FullWidthDigitsAreTwoBytes", u"１２", "\xA3\xB1\xA3\xB2"},
                      CodeRow{"EuroSignIsTwoBytes", u"\u20AC", "\xA2\xE3"},
                      CodeRow{"PrivateUseAreaTwoBytes", u"\uE000\uE5E5", "\xAA\xA1\xA3\xA0"},
                      CodeRow{"FirstFourByteCode", u"\u0080", "\x81\x30\x81\x30"},
                      CodeRow{"NoBreakSpaceIsFourBytes", u"\u00A0", "\x81\x30\x84\x32"},
                      CodeRow{"LastBmpCode", u"\uFFFF", "\x84\x31\xA4\x39"},
                      CodeRow{"ReplacementCharacterHasItsOwnCode", u"\uFFFD", "\x84\x31\xA4\x37"},
                      CodeRow{"EmojiIsFourBytes", u"\U0001F600", "\x94\x39\xFC\x36"},
                      CodeRow{"ExtensionBIsFourBytes", u"\U00020000", "\x95\x32\x82\x36"},
                      CodeRow{"FirstSupplementaryCode", u"\U00010000", "\x90\x30\x81\x30"},
                      CodeRow{"LastSupplementaryCode", u"\U0010FFFF", "\xE3\x32\x9A\x35"}),
    testing::RowName());

// What Qt's ICU-backed "GB18030" decoder gave for these bytes in Qt 6.4.2 with ICU 72.
struct MalformedRow {
  const char* name;
  std::string_view bytes;
  std::u16string_view text;
};

class Gb18030MalformedTest : public ::testing::TestWithParam<MalformedRow> {};

// Only decoding is checked, because different malformed inputs can decode to the same text and so
// have nothing unique to encode back.
TEST_P(Gb18030MalformedTest, DecodesLikeIcu) {
  const MalformedRow& row = GetParam();
  EXPECT_EQ(DecodeGb18030(row.bytes), row.text);
}

// A worked case is 81 30 81 'a'. Only the first byte becomes U+FFFD and decoding restarts at 0x30,
// which reads as '0'. Then 0x81 and 'a' form a two-byte code. By contrast, codes cut off at the
// end of the input are dropped without a replacement.
INSTANTIATE_TEST_SUITE_P(
    Rows, Gb18030MalformedTest,
    ::testing::Values(
        MalformedRow{"LoneLeadByteAtEndIsDropped", "7/\x81", u"7/"},
        MalformedRow{"CutFourByteCodeAtEndIsDropped", "7/\x81\x30\x81", u"7/"},
        MalformedRow{"BadTrailThatIsAsciiIsReadAgain", "\x81\x20x", u"\uFFFD x"},
        MalformedRow{"DeleteAsTrailIsReadAgain", "\x81\x7F" "a", u"\uFFFD\u007F" "a"},
        MalformedRow{"FfAsTrailGoesWithTheLead", "\x81\xFF" "a", u"\uFFFD" "a"},
        MalformedRow{"BrokenFourByteCodeCostsOneByte", "\x81\x30\x81" "a", u"\uFFFD" "0\u4E64"},
        MalformedRow{"BadFourthByteCostsOneByte", "\x81\x30\x81\x20", u"\uFFFD" "0\uFFFD "},
        MalformedRow{"InvalidSingleBytes", "a\x80" "b\xFF" "c", u"a\uFFFD" "b\uFFFD" "c"},
        MalformedRow{"UnassignedBmpFourByteCode", "\x84\x31\xA5\x30", u"\uFFFD"},
        MalformedRow{"FourByteCodeBeyondUnicode", "\xE3\x32\x9A\x36", u"\uFFFD"},
        MalformedRow{"FourByteCodeAfterTheLinearArea", "\xFE\x39\xFE\x39", u"\uFFFD"}),
    testing::RowName());

// What Qt's ICU-backed "GB18030" encoder gave for these texts in Qt 6.4.2 with ICU 72.
TEST(Gb18030EncodeTest, UnpairedSurrogatesBecomeSubstituteExceptAHighOneAtTheEnd) {
  EXPECT_EQ(EncodeGb18030(u"a\xD83Dz"), "a\x1Az");
  EXPECT_EQ(EncodeGb18030(u"a\xDE00z"), "a\x1Az");
  // The first high surrogate is followed by another high one, so it alone becomes 0x1A, and the
  // second pairs with the low surrogate.
  EXPECT_EQ(EncodeGb18030(u"\xD83D\xD83D\xDE00"), "\x1A\x94\x39\xFC\x36");
  EXPECT_EQ(EncodeGb18030(u"a\xD83D"), "a");
}

TEST(Gb18030ExhaustiveTest, EveryScalarValueRoundTripsAndEncodesLikeIcu) {
  p::Digest digest;
  std::size_t failures = 0;
  p::ForEachScalar([&](char32_t c, std::u16string_view text) {
    const std::string bytes = EncodeGb18030(text);
    // The bytes go into the digest whether or not they round-trip, so the hash covers every
    // encoding.
    digest.Add(bytes);
    if (DecodeGb18030(bytes) != text && ++failures <= 10) ADD_FAILURE() << "U+" << std::hex << static_cast<std::uint32_t>(c) << " does not round-trip";
  });
  EXPECT_EQ(failures, 0u);
  // The count is checked as well as the hash, so a changed probe set shows as a different number
  // of inputs.
  EXPECT_EQ(digest.Count(), d::kScalarEncodingCount);
  EXPECT_EQ(digest.Value(), d::kScalarEncodingDigest);
}

TEST(Gb18030ExhaustiveTest, UnpairedSurrogatesEncodeLikeIcu) {
  p::Digest digest;
  p::ForEachSurrogateProbe([&](std::u16string_view text) { digest.Add(EncodeGb18030(text)); });
  EXPECT_EQ(digest.Count(), d::kSurrogateEncodingCount);
  EXPECT_EQ(digest.Value(), d::kSurrogateEncodingDigest);
}

TEST(Gb18030ExhaustiveTest, ByteInputsDecodeLikeIcu) {
  p::Digest digest;
  // DecodeGb18030 returns UTF-16, so the u16string_view overload of Add is chosen and each unit is
  // fed as two bytes.
  p::ForEachByteProbe([&](std::string_view bytes) { digest.Add(DecodeGb18030(bytes)); });
  EXPECT_EQ(digest.Count(), d::kByteDecodingCount);
  EXPECT_EQ(digest.Value(), d::kByteDecodingDigest);
}

}  // namespace
}  // namespace tavrilo
