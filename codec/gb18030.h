#pragma once

#include <string>
#include <string_view>

namespace tavrilo {

// Converts between UTF-16 and GB18030-2005 bytes exactly as ICU's "gb18030" converter does
// when each call's input is taken as one chunk of a longer stream (what Qt's ICU codec does).

// UTF-16 to GB18030. An unpaired surrogate becomes the byte 0x1A, except a high surrogate
// at the very end, which is dropped.
std::string EncodeGb18030(std::u16string_view text);

// GB18030 to UTF-16. A malformed or unassigned sequence becomes U+FFFD; a lead byte that
// starts no valid sequence takes only itself along, so the bytes after it are read afresh.
// A sequence cut off by the end of the input is dropped.
std::u16string DecodeGb18030(std::string_view bytes);

}  // namespace tavrilo
