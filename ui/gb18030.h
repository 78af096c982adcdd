#pragma once

#include <string>
#include <string_view>

#include <QString>
#include <QStringView>

namespace tavrilo::ui {

// Text crosses between the widgets and the engine as GB18030 bytes, which equal code page
// 936 for every GBK character and still carry every other character (an emoji, say) intact.
// Both directions go through the program's own codec (codec/gb18030.h) and follow its rules
// for unpaired surrogates and malformed bytes.
std::string ToGb18030(QStringView text);
QString FromGb18030(std::string_view bytes);

}  // namespace tavrilo::ui
