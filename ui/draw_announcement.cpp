#include "ui/draw_announcement.h"

#include <cstddef>

#include <QStringList>

namespace tavrilo::ui {

namespace {

// Long enough for a class draw, short enough to listen to.
constexpr qsizetype kSpokenNumbers = 10;

}  // namespace

QString DrawAnnouncement(std::string_view appended) {
  QStringList numbers;
  std::size_t start = 0;
  for (std::size_t slash = appended.find('/'); slash != std::string_view::npos;
       start = slash + 1, slash = appended.find('/', start)) {
    // The items are the program's own decimal numbers, so plain ASCII.
    numbers.append(QString::fromLatin1(appended.data() + start, static_cast<qsizetype>(slash - start)));
  }
  if (numbers.isEmpty()) return QStringLiteral("没有抽出号码");
  if (numbers.size() == 1) return QStringLiteral("抽中 ") + numbers.front();
  const QString count = QString::number(numbers.size());
  if (numbers.size() <= kSpokenNumbers) return QStringLiteral("抽中 %1 个：%2").arg(count, numbers.join(u'、'));
  return QStringLiteral("抽中 %1 个，最后 %2 个：%3")
      .arg(count, QString::number(kSpokenNumbers), numbers.sliced(numbers.size() - kSpokenNumbers).join(u'、'));
}

}  // namespace tavrilo::ui
