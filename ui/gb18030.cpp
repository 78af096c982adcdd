/*
 * Converts text by viewing QString's UTF-16 code units as char16_t and handing them to the codec,
 * and back.
 */
#include "ui/gb18030.h"

#include "codec/gb18030.h"

namespace tavrilo::ui {

std::string ToGb18030(QStringView text) {
  return EncodeGb18030(std::u16string_view(text.utf16(), static_cast<std::size_t>(text.size())));
}

QString FromGb18030(std::string_view bytes) {
  const std::u16string text = DecodeGb18030(bytes);
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

}  // namespace tavrilo::ui
