#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// The inputs on which the GB18030 codec is compared with ICU, directly where ICU is at hand
// and through a digest of ICU's answers everywhere else.
namespace tavrilo::gb18030_probes {

// Every Unicode scalar value in ascending order, as UTF-16.
void ForEachScalar(const std::function<void(char32_t, std::u16string_view)>& visit);

// UTF-16 inputs holding unpaired surrogates: each surrogate alone, before and after other
// characters and surrogates, and seeded random mixes.
void ForEachSurrogateProbe(const std::function<void(std::u16string_view)>& visit);

// Byte inputs, mostly malformed: every string of one and two bytes, every pair followed by
// "A", every three-byte start of a four-byte code, the whole four-byte code space, every
// last two bytes after a set of four-byte prefixes, and seeded random mixes.
void ForEachByteProbe(const std::function<void(std::string_view)>& visit);

// FNV-1a over a sequence of conversion results; each result is fed with its length first,
// so that no two different sequences of results are fed the same bytes.
class Digest {
 public:
  void Add(std::string_view bytes);
  void Add(std::u16string_view text);
  std::uint64_t Value() const { return hash_; }
  std::size_t Count() const { return count_; }

 private:
  void Feed(std::uint64_t value, int bytes);
  std::uint64_t hash_ = 0xcbf29ce484222325u;
  std::size_t count_ = 0;
};

}  // namespace tavrilo::gb18030_probes
