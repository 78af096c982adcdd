/*
 * Runs the codec and ICU side by side on the shared probe sets. Scalar values must encode alike
 * and decode back through both, unpaired surrogates must encode alike, and byte probes must decode
 * alike. Every comparison goes through Check, which counts it and, on a difference, spells the
 * input out as numbers. Each test ends by requiring no difference and as many comparisons as the
 * digest header records for the same set.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "codec/gb18030.h"
#include "tests/codec/gb18030_digest.h"
#include "tests/codec/gb18030_probes.h"
#include "tools/gb18030_tables/icu_gb18030.h"

namespace tavrilo {
namespace {

namespace p = gb18030_probes;
namespace d = gb18030_digest;

// Compares the codec with ICU on every input, naming the first few that differ.
class Gb18030IcuTest : public ::testing::Test {
 protected:
  void Check(bool same, std::u16string_view text) {
    std::string shown;
    if (!same) {
      // Units are printed as decimal numbers, so surrogates and non-ASCII text stay readable in
      // any log.
      for (const char16_t unit : text) shown += std::to_string(static_cast<unsigned>(unit)) + ' ';
    }
    Count(same, shown);
  }
  void Check(bool same, std::string_view bytes) {
    std::string shown;
    if (!same) {
      for (const char byte : bytes) shown += std::to_string(static_cast<unsigned char>(byte)) + ' ';
    }
    Count(same, shown);
  }
  void Count(bool same, const std::string& shown) {
    ++compared_;
    // Only the first ten differences become failures, which keeps a broken table from flooding the
    // output; later ones are still counted.
    if (!same && ++differing_ <= 10) ADD_FAILURE() << "differs from ICU for input { " << shown << "}";
  }
  void ExpectAllSame(std::size_t expectedCount) {
    EXPECT_EQ(differing_, 0u) << "of " << compared_;
    EXPECT_EQ(compared_, expectedCount);
  }

  IcuGb18030 icu_;
  std::size_t compared_ = 0;
  std::size_t differing_ = 0;
};

TEST_F(Gb18030IcuTest, EveryScalarValueEncodesLikeIcuAndDecodesBack) {
  p::ForEachScalar([&](char32_t, std::u16string_view text) {
    const std::string bytes = EncodeGb18030(text);
    // A scalar passes only if the codec's bytes equal ICU's and both decoders give the original
    // text back.
    Check(bytes == icu_.Encode(text) && DecodeGb18030(bytes) == text && icu_.Decode(bytes) == text, text);
  });
  ExpectAllSame(d::kScalarEncodingCount);
}

TEST_F(Gb18030IcuTest, UnpairedSurrogatesEncodeLikeIcu) {
  p::ForEachSurrogateProbe([&](std::u16string_view text) { Check(EncodeGb18030(text) == icu_.Encode(text), text); });
  ExpectAllSame(d::kSurrogateEncodingCount);
}

TEST_F(Gb18030IcuTest, ByteInputsDecodeLikeIcu) {
  p::ForEachByteProbe([&](std::string_view bytes) {
    Check(DecodeGb18030(bytes) == icu_.Decode(bytes), bytes);
  });
  ExpectAllSame(d::kByteDecodingCount);
}

}  // namespace
}  // namespace tavrilo
