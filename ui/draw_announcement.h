#pragma once

#include <string_view>

#include <QString>

namespace tavrilo::ui {

// What a screen reader says when a click's draw ends, from the items the draw appended
// to the record ("7/" or "3/9/12/"): "抽中 7", "抽中 3 个：3、9、12", and for more than ten
// numbers the count and the last ten. A draw that drew nothing says "没有抽出号码".
QString DrawAnnouncement(std::string_view appended);

}  // namespace tavrilo::ui
