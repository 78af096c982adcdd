/*
 * Generates the inputs shared by the ICU comparison and the digest tests, and the digest that
 * carries ICU's answers where ICU is absent. Each ForEach function calls visit once per input in a
 * fixed order. The view it hands over points into a local buffer that is reused, so it is valid
 * only during that call. The random mixes come from a seeded Sequence, so every run and platform
 * sees the same inputs. That is why the counts and digest values can be fixed constants.
 */
#include "tests/codec/gb18030_probes.h"

#include <array>

namespace tavrilo::gb18030_probes {

namespace {

// splitmix64: a fixed, portable sequence for the random mixes.
class Sequence {
 public:
  explicit Sequence(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15u);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    return z ^ (z >> 31);
  }
  template <typename T, std::size_t N>
  T Pick(const std::array<T, N>& from) {
    // Reducing the 64-bit output modulo N means a fixed seed always picks the same elements in the
    // same order.
    return from[static_cast<std::size_t>(Next() % N)];
  }

 private:
  std::uint64_t state_;
};

constexpr int kRandomInputs = 20000;

}  // namespace

void ForEachScalar(const std::function<void(char32_t, std::u16string_view)>& visit) {
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    // Surrogate code points are not scalar values and have no UTF-16 form of their own;
    // ForEachSurrogateProbe covers them.
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    if (c < 0x10000) {
      const char16_t unit = static_cast<char16_t>(c);
      visit(c, std::u16string_view(&unit, 1));
    } else {
      // For U+1F600, c - 0x10000 = 0xF600, which gives high 0xD800 | 0x3D = 0xD83D and low 0xDC00
      // | 0x200 = 0xDE00.
      const char16_t pair[2] = {static_cast<char16_t>(0xD800 | (c - 0x10000) >> 10),
                                static_cast<char16_t>(0xDC00 | (c & 0x3FF))};
      visit(c, std::u16string_view(pair, 2));
    }
  }
}

void ForEachSurrogateProbe(const std::function<void(std::u16string_view)>& visit) {
  for (char16_t s = 0xD800; s <= 0xDFFF; ++s) {
    // Gives seven contexts per surrogate, 2048 × 7 inputs in all. When s is a high surrogate, the
    // row ending in 0xDE00 forms a valid pair, so pairing with the next unit is covered too.
    const std::array<std::u16string, 7> around = {
        std::u16string{s},          std::u16string{s, u'a'},    std::u16string{u'a', s},
        std::u16string{s, u'\u62BD'}, std::u16string{s, 0xD83D}, std::u16string{s, 0xDE00},
        std::u16string{s, 0xD83D, 0xDE00}};
    for (const std::u16string& text : around) visit(text);
  }
  constexpr std::array<char16_t, 10> kUnits = {u'a', u'/', 0x0080, 0x62BD, 0xFFFF, 0xD800, 0xD83D, 0xDBFF, 0xDC00, 0xDFFF};
  Sequence random(18030);
  for (int n = 0; n < kRandomInputs; ++n) {
    // Lengths run from 1 to 10. The units mix ASCII, BMP edges and both surrogate halves, so pairs
    // and orphans both occur often.
    std::u16string text(1 + random.Next() % 10, u'\0');
    for (char16_t& unit : text) unit = random.Pick(kUnits);
    visit(text);
  }
}

void ForEachByteProbe(const std::function<void(std::string_view)>& visit) {
  std::string s;
  for (int a = 0; a < 256; ++a) {
    s.assign(1, static_cast<char>(a));
    visit(s);
  }
  for (int a = 0; a < 256; ++a) {
    for (int b = 0; b < 256; ++b) {
      s = {static_cast<char>(a), static_cast<char>(b)};
      visit(s);
      // Following the pair with an ASCII byte shows whether the decoder resumes at the second byte
      // or after it.
      s.push_back('A');
      visit(s);
    }
  }
  // Three bytes alone: a four-byte code cut short, or broken at its third byte.
  for (int a = 0x80; a <= 0xFF; ++a) {
    // Second bytes 0x30 to 0x39 are the ones that make a lead byte start a four-byte code.
    for (int b = 0x30; b <= 0x39; ++b) {
      for (int c = 0; c < 256; ++c) {
        s = {static_cast<char>(a), static_cast<char>(b), static_cast<char>(c)};
        visit(s);
      }
    }
  }
  // Every well-formed four-byte code: assigned in the BMP, the supplementary planes, or not.
  for (int a = 0x81; a <= 0xFE; ++a) {
    // 126 × 10 × 126 × 10 = 1,587,600 inputs.
    for (int b = 0x30; b <= 0x39; ++b) {
      for (int c = 0x81; c <= 0xFE; ++c) {
        for (int d = 0x30; d <= 0x39; ++d) {
          s = {static_cast<char>(a), static_cast<char>(b), static_cast<char>(c), static_cast<char>(d)};
          visit(s);
        }
      }
    }
  }
  // Every third and fourth byte after prefixes from each part of the four-byte space.
  constexpr std::array<int, 12> kFirst = {0x80, 0x81, 0x82, 0x84, 0x85, 0x8F, 0x90, 0x91, 0xE3, 0xE4, 0xFE, 0xFF};
  constexpr std::array<int, 4> kSecond = {0x30, 0x31, 0x32, 0x39};
  for (const int a : kFirst) {
    for (const int b : kSecond) {
      // 12 × 4 × 65536 = 3,145,728 inputs.
      for (int c = 0; c < 256; ++c) {
        for (int d = 0; d < 256; ++d) {
          s = {static_cast<char>(a), static_cast<char>(b), static_cast<char>(c), static_cast<char>(d)};
          visit(s);
        }
      }
    }
  }
  constexpr std::array<char, 16> kBytes = {'\x00', 'A',    '/',    '0',    '9',    '\x7F', '\x80', '\x81',
                                           '\x84', '\x90', '\xA1', '\xE3', '\xFE', '\xFF', '\x30', '\x39'};
  Sequence random(54936);
  for (int n = 0; n < kRandomInputs; ++n) {
    // Lengths run from 1 to 12 bytes.
    s.assign(1 + random.Next() % 12, '\0');
    for (char& byte : s) byte = random.Pick(kBytes);
    visit(s);
  }
}

void Digest::Feed(std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) {
    // Each byte of value is XORed in, low byte first, and then multiplied by the FNV prime. Taking
    // the bytes by shifting keeps the hash independent of the host's byte order.
    hash_ ^= (value >> (8 * i)) & 0xFF;
    hash_ *= 0x100000001b3u;
  }
}

void Digest::Add(std::string_view bytes) {
  Feed(bytes.size(), 4);
  for (const char b : bytes) Feed(static_cast<unsigned char>(b), 1);
  ++count_;
}

void Digest::Add(std::u16string_view text) {
  Feed(text.size(), 4);
  // Each UTF-16 unit is fed as two bytes, low byte first.
  for (const char16_t unit : text) Feed(unit, 2);
  ++count_;
}

}  // namespace tavrilo::gb18030_probes
