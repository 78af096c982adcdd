#pragma once

#include <cstddef>
#include <cstdint>

// The GB18030-2005 mapping tables, generated from ICU by tools/gb18030_tables.
namespace tavrilo::gb18030_tables {

inline constexpr int kLeadCount = 0xFE - 0x81 + 1;
inline constexpr int kTrailCount = (0x7E - 0x40 + 1) + (0xFE - 0x80 + 1);

// The character of every two-byte code: lead 0x81..0xFE, then trail 0x40..0x7E, 0x80..0xFE.
extern const char16_t kTwoByte[kLeadCount * kTrailCount];

// The four-byte codes of the BMP by linear index (b1-0x81)*12600 + (b2-0x30)*1260 +
// (b3-0x81)*10 + (b4-0x30). Each range maps linear index `linear` to `first` and runs on in
// step up to the next range's start; the last range ends at kFourByteBmpEnd. The ranges
// ascend by linear index; their code points mostly ascend too, but not everywhere.
struct FourByteRange {
  std::uint16_t linear;
  char16_t first;
};
extern const FourByteRange kFourByteBmp[];
extern const std::size_t kFourByteBmpCount;
inline constexpr std::uint32_t kFourByteBmpEnd = 39420;

// Supplementary code points U+10000..U+10FFFF take the linear indices from here on, in order.
inline constexpr std::uint32_t kSupplementaryLinear = 189000;  // 0x90 0x30 0x81 0x30

}  // namespace tavrilo::gb18030_tables
