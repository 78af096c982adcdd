#pragma once

// Plain, slow readings of the engine's contracts, the yardstick that tests, fuzz targets and
// benchmarks hold the engine to. Each one walks the text byte by byte as the contract words it.
// Header only, with nothing but the standard library, so that every build can use it.

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavrilo::reference {

// The start offsets of a GB18030 text's characters as the record's scans step through it:
// any byte >= 0x80 begins a two-byte step (a lone one at the end is a step of its own).
inline std::vector<std::size_t> CharacterStarts(std::string_view text) {
  std::vector<std::size_t> starts;
  starts.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); i += static_cast<unsigned char>(text[i]) >= 0x80 ? 2u : 1u) {
    starts.push_back(i);
  }
  return starts;
}

inline std::string Decimal(std::int64_t n) { return std::to_string(n); }

// "/" + decimal + "/" found at a character start of "/" + record; starts are the record's
// CharacterStarts, passed in so that several searches of one record share them.
inline bool ContainsReference(std::string_view record, const std::vector<std::size_t>& starts, std::int32_t n) {
  const std::string item = Decimal(n) + "/";
  if (record.substr(0, item.size()) == item) return true;  // after the leading "/"
  for (const std::size_t start : starts) {
    if (record[start] == '/' && record.substr(start + 1, item.size()) == item) return true;
  }
  return false;
}

inline bool ContainsReference(std::string_view record, std::int32_t n) {
  return ContainsReference(record, CharacterStarts(record), n);
}

// The pool built the straightforward way: list every number of the range and search the
// record once per number.
inline std::vector<std::int32_t> ListCandidates(std::string_view record, std::int32_t start, std::int32_t end,
                                                bool noRepeat) {
  const std::vector<std::size_t> starts = CharacterStarts(record);
  std::vector<std::int32_t> pool;
  for (std::int64_t n = start; n <= end; ++n) {
    const auto candidate = static_cast<std::int32_t>(n);
    if (!noRepeat || !ContainsReference(record, starts, candidate)) pool.push_back(candidate);
  }
  return pool;
}

// The record split at the "/" bytes that begin characters: the pieces each "/" ends, and
// the text after the last "/".
struct SplitRecord {
  std::vector<std::string_view> closed;
  std::string_view open;
  std::int64_t Pieces() const { return static_cast<std::int64_t>(closed.size()) + (open.empty() ? 0 : 1); }
};

inline SplitRecord SplitReference(std::string_view record) {
  SplitRecord split;
  std::size_t pieceStart = 0;
  for (const std::size_t start : CharacterStarts(record)) {
    if (record[start] == '/') {
      split.closed.push_back(record.substr(pieceStart, start - pieceStart));
      pieceStart = start + 1;
    }
  }
  split.open = record.substr(pieceStart);
  return split;
}

// The numbers whose exact decimal text is a piece that a "/" ends.
inline std::vector<std::int32_t> RecordedReference(std::string_view record) {
  std::vector<std::int32_t> numbers;
  for (const std::string_view piece : SplitReference(record).closed) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    if (error == std::errc{} && end == piece.data() + piece.size() && value >= INT32_MIN && value <= INT32_MAX &&
        Decimal(value) == piece) {
      numbers.push_back(static_cast<std::int32_t>(value));
    }
  }
  return numbers;
}

// A field's text to the ASCII it stands for: full-width forms A3A1..A3FE as 0x21..0x7E,
// the ideographic space A1A1 as a space, any other two-byte character (and a lone lead
// byte at the end) as 0x80, which no rule below accepts.
inline std::string AsciiReading(std::string_view text) {
  std::string ascii;
  for (const std::size_t start : CharacterStarts(text)) {
    const auto lead = static_cast<unsigned char>(text[start]);
    if (lead < 0x80) {
      ascii.push_back(static_cast<char>(lead));
      continue;
    }
    const auto trail = start + 1 < text.size() ? static_cast<unsigned char>(text[start + 1]) : 0u;
    if (lead == 0xA3 && trail >= 0xA1 && trail <= 0xFE) {
      ascii.push_back(static_cast<char>(trail - 0x80));
    } else if (lead == 0xA1 && trail == 0xA1) {
      ascii.push_back(' ');
    } else {
      ascii.push_back(static_cast<char>(0x80));
    }
  }
  return ascii;
}

inline std::int32_t TextToIntReference(std::string_view text) {
  const std::string ascii = AsciiReading(text);
  std::size_t i = 0;
  while (i < ascii.size() && (ascii[i] == ' ' || (ascii[i] >= '\t' && ascii[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < ascii.size() && (ascii[i] == '+' || ascii[i] == '-')) negative = ascii[i++] == '-';
  std::uint64_t value = 0;
  for (; i < ascii.size() && ascii[i] >= '0' && ascii[i] <= '9'; ++i) {
    value = (value * 10 + static_cast<std::uint64_t>(ascii[i] - '0')) % (std::uint64_t{1} << 32);
  }
  if (negative) value = ((std::uint64_t{1} << 32) - value) % (std::uint64_t{1} << 32);
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

}  // namespace tavrilo::reference
