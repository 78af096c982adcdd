// The GB18030 codec on arbitrary bytes and arbitrary UTF-16: decoding then encoding gives
// well-formed bytes that decode to the same text, and well-formed text survives encoding.

#include <cstdint>
#include <string>

#include "codec/gb18030.h"
#include "require.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavrilo;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::u16string text = DecodeGb18030(bytes);
  fuzz::Require(text.size() <= bytes.size(), "decoding gives at most one UTF-16 unit per byte");
  fuzz::Require(DecodeGb18030(EncodeGb18030(text)) == text, "decoded text survives encoding");

  // The same input read as UTF-16 units, unpaired surrogates included.
  std::u16string units(size / 2, u'\0');
  for (std::size_t i = 0; i < units.size(); ++i) {
    units[i] = static_cast<char16_t>(data[2 * i] | data[2 * i + 1] << 8);
  }
  const std::u16string back = DecodeGb18030(EncodeGb18030(units));
  bool wellFormed = true;
  for (std::size_t i = 0; i < units.size(); ++i) {
    const bool high = units[i] >= 0xD800 && units[i] < 0xDC00;
    const bool low = units[i] >= 0xDC00 && units[i] <= 0xDFFF;
    if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      ++i;
    } else if (high || low) {
      wellFormed = false;
    }
  }
  if (wellFormed) fuzz::Require(back == units, "well-formed text survives encoding");
  return 0;
}
