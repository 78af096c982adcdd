#pragma once

#include <string>
#include <string_view>

struct UConverter;

namespace tavrilo {

// ICU's "gb18030" converter used the way Qt's ICU codec uses it: each call converts one
// chunk of a stream, with ICU's default substitution, and forgets what was left pending.
class IcuGb18030 {
 public:
  IcuGb18030();  // throws std::runtime_error when ICU has no such converter
  ~IcuGb18030();
  IcuGb18030(const IcuGb18030&) = delete;
  IcuGb18030& operator=(const IcuGb18030&) = delete;

  std::string Encode(std::u16string_view text);
  std::u16string Decode(std::string_view bytes);

 private:
  UConverter* converter_;
};

}  // namespace tavrilo
