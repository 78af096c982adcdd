#include "codec/gb18030.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

#include "codec/gb18030_tables.h"

namespace tavrilo {

namespace {

namespace t = gb18030_tables;

constexpr char16_t kReplacement = 0xFFFD;
constexpr char kSubstitute = 0x1A;

bool IsLead(unsigned b) { return b >= 0x81 && b <= 0xFE; }
bool IsDigit(unsigned b) { return b >= 0x30 && b <= 0x39; }
// Trail byte of a two-byte code, as its index into a row of the two-byte table, or -1.
int TrailIndex(unsigned b) {
  if (b >= 0x40 && b <= 0x7E) return static_cast<int>(b - 0x40);
  if (b >= 0x80 && b <= 0xFE) return static_cast<int>(b - 0x80 + (0x7E - 0x40 + 1));
  return -1;
}

constexpr std::uint32_t kFourByteFlag = 0x10000;

// Every BMP code point from U+0080 on, outside the surrogates: its two-byte code
// (lead << 8 | trail), or kFourByteFlag plus its four-byte code's linear index.
const std::array<std::uint32_t, 0x10000>& BmpCodes() {
  static const auto codes = [] {
    auto table = std::make_unique<std::array<std::uint32_t, 0x10000>>();
    table->fill(0);
    for (int lead = 0; lead < t::kLeadCount; ++lead) {
      for (int trail = 0; trail < t::kTrailCount; ++trail) {
        const int trailByte = trail < 0x7E - 0x40 + 1 ? 0x40 + trail : 0x80 + trail - (0x7E - 0x40 + 1);
        (*table)[t::kTwoByte[lead * t::kTrailCount + trail]] = static_cast<std::uint32_t>((0x81 + lead) << 8 | trailByte);
      }
    }
    for (std::size_t r = 0; r < t::kFourByteBmpCount; ++r) {
      const std::uint32_t end = r + 1 < t::kFourByteBmpCount ? t::kFourByteBmp[r + 1].linear : t::kFourByteBmpEnd;
      for (std::uint32_t linear = t::kFourByteBmp[r].linear; linear < end; ++linear) {
        (*table)[t::kFourByteBmp[r].first + (linear - t::kFourByteBmp[r].linear)] = kFourByteFlag + linear;
      }
    }
    return table;
  }();
  return *codes;
}

char* PutFourByte(char* out, std::uint32_t linear) {
  out[0] = static_cast<char>(0x81 + linear / 12600);
  out[1] = static_cast<char>(0x30 + linear / 1260 % 10);
  out[2] = static_cast<char>(0x81 + linear / 10 % 126);
  out[3] = static_cast<char>(0x30 + linear % 10);
  return out + 4;
}

char* PutBmp(char* out, char16_t c) {
  if (c < 0x80) {
    *out = static_cast<char>(c);
    return out + 1;
  }
  const std::uint32_t code = BmpCodes()[c];
  if (code >= kFourByteFlag) return PutFourByte(out, code - kFourByteFlag);
  out[0] = static_cast<char>(code >> 8);
  out[1] = static_cast<char>(code & 0xFF);
  return out + 2;
}

// Writes the character of a four-byte code given by its linear index, or U+FFFD when
// unassigned; returns the position after it.
char16_t* PutLinear(char16_t* out, std::uint32_t linear) {
  if (linear < t::kFourByteBmpEnd) {
    const auto* const end = t::kFourByteBmp + t::kFourByteBmpCount;
    const auto* range = std::upper_bound(t::kFourByteBmp, end, linear,
                                         [](std::uint32_t v, const t::FourByteRange& r) { return v < r.linear; });
    --range;
    *out = static_cast<char16_t>(range->first + (linear - range->linear));
    return out + 1;
  }
  if (linear >= t::kSupplementaryLinear && linear - t::kSupplementaryLinear < 0x100000) {
    const std::uint32_t offset = linear - t::kSupplementaryLinear;
    out[0] = static_cast<char16_t>(0xD800 | offset >> 10);
    out[1] = static_cast<char16_t>(0xDC00 | (offset & 0x3FF));
    return out + 2;
  }
  *out = kReplacement;
  return out + 1;
}

}  // namespace

std::string EncodeGb18030(std::u16string_view text) {
  // No UTF-16 unit gives more than four bytes.
  std::string bytes(text.size() * 4, '\0');
  char* out = bytes.data();
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c < 0xD800 || c > 0xDFFF) {
      out = PutBmp(out, c);
      continue;
    }
    const bool high = c < 0xDC00;
    // A high surrogate at the end may still find its partner in the next chunk of a stream;
    // a one-chunk conversion drops it.
    if (high && i + 1 == text.size()) break;
    if (const char16_t low = high ? text[i + 1] : u'\0'; low >= 0xDC00 && low <= 0xDFFF) {
      out = PutFourByte(out, t::kSupplementaryLinear + ((static_cast<std::uint32_t>(c - 0xD800) << 10) | (low - 0xDC00)));
      ++i;
      continue;
    }
    *out++ = kSubstitute;
  }
  bytes.resize(static_cast<std::size_t>(out - bytes.data()));
  return bytes;
}

std::u16string DecodeGb18030(std::string_view bytes) {
  // No byte sequence gives more UTF-16 units than it has bytes.
  std::u16string text(bytes.size(), u'\0');
  char16_t* out = text.data();
  const auto byte = [&bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
    const unsigned b1 = byte(i);
    if (b1 < 0x80) {
      *out++ = static_cast<char16_t>(b1);
      ++i;
      continue;
    }
    if (!IsLead(b1)) {
      *out++ = kReplacement;
      ++i;
      continue;
    }
    // A sequence cut off by the end may be completed by the next chunk of a stream; a
    // one-chunk conversion drops it.
    if (i + 1 == n) break;
    const unsigned b2 = byte(i + 1);
    if (const int trail = TrailIndex(b2); trail >= 0) {
      *out++ = t::kTwoByte[static_cast<int>(b1 - 0x81) * t::kTrailCount + trail];
      i += 2;
      continue;
    }
    if (IsDigit(b2)) {
      if (i + 2 == n) break;
      const unsigned b3 = byte(i + 2);
      if (IsLead(b3)) {
        if (i + 3 == n) break;
        const unsigned b4 = byte(i + 3);
        if (IsDigit(b4)) {
          out = PutLinear(out, (b1 - 0x81) * 12600 + (b2 - 0x30) * 1260 + (b3 - 0x81) * 10 + (b4 - 0x30));
          i += 4;
          continue;
        }
      }
      // A broken four-byte sequence costs only its first byte.
      *out++ = kReplacement;
      ++i;
      continue;
    }
    // A second byte that could start a character of its own is read again; 0xFF cannot.
    *out++ = kReplacement;
    i += b2 == 0xFF ? 2 : 1;
  }
  text.resize(static_cast<std::size_t>(out - text.data()));
  return text;
}

}  // namespace tavrilo
