/*
 * Wraps one ICU "gb18030" converter, opened by the constructor and closed by the destructor.
 * Encode and Decode each reset it first, convert one chunk into an oversized buffer, then cut the
 * buffer to what ICU wrote. Any ICU error becomes a std::runtime_error.
 */
#include "tools/gb18030_tables/icu_gb18030.h"

#include <stdexcept>

#include <unicode/ucnv.h>

namespace tavrilo {

IcuGb18030::IcuGb18030() {
  UErrorCode error = U_ZERO_ERROR;
  converter_ = ucnv_open("gb18030", &error);
  if (U_FAILURE(error)) throw std::runtime_error("ICU has no gb18030 converter");
}

IcuGb18030::~IcuGb18030() { ucnv_close(converter_); }

std::string IcuGb18030::Encode(std::u16string_view text) {
  ucnv_reset(converter_);
  // Four bytes for each UTF-16 unit, then cut to what was written.
  std::string out(text.size() * 4, '\0');
  char* target = out.data();
  const UChar* source = text.data();
  UErrorCode error = U_ZERO_ERROR;
  // With flush false, an unfinished sequence at the chunk's end stays pending in the converter,
  // and the next call's reset drops it.
  ucnv_fromUnicode(converter_, &target, out.data() + out.size(), &source, source + text.size(), nullptr,
                   /*flush=*/false, &error);
  if (U_FAILURE(error)) throw std::runtime_error("ICU failed to encode");
  out.resize(static_cast<std::size_t>(target - out.data()));
  return out;
}

std::u16string IcuGb18030::Decode(std::string_view bytes) {
  ucnv_reset(converter_);
  // Two UTF-16 units for each byte, then cut to what was written.
  std::u16string out(bytes.size() * 2, u'\0');
  UChar* target = out.data();
  const char* source = bytes.data();
  UErrorCode error = U_ZERO_ERROR;
  ucnv_toUnicode(converter_, &target, out.data() + out.size(), &source, source + bytes.size(), nullptr,
                 /*flush=*/false, &error);
  if (U_FAILURE(error)) throw std::runtime_error("ICU failed to decode");
  out.resize(static_cast<std::size_t>(target - out.data()));
  return out;
}

}  // namespace tavrilo
