#pragma once

#include <QString>
#include <QStringView>

namespace tavrilo::ui {

// What the results box takes for a line break, in whatever text comes in (typing, pasting,
// dropping, input methods, a draw's bytes) and in the document's own text: "\n", "\r\n" as
// one break, a lone "\r", U+2029 (paragraph separator), U+2028 (line separator) and Qt's
// frame marks U+FDD0 and U+FDD1. Each reads back into the record as a single "\n". These are
// the characters QTextCursor::insertText turns into block boundaries, and U+2028, which it
// keeps inside a block and QTextDocument::toPlainText also reads as "\n".

// The length of the line break that starts at text[i]: 2 for "\r\n", 1, or 0 where none does.
inline qsizetype LineBreakAt(QStringView text, qsizetype i) {
  switch (text[i].unicode()) {
    case u'\r':
      return i + 1 < text.size() && text[i + 1] == u'\n' ? 2 : 1;
    case u'\n':
    case QChar::ParagraphSeparator:
    case QChar::LineSeparator:
    case 0xFDD0:
    case 0xFDD1:
      return 1;
    default:
      return 0;
  }
}

// text with every line break as "\n". Unlike QTextDocument::toPlainText, a no-break space
// stays what the user typed.
QString WithPlainLineBreaks(QString text);

}  // namespace tavrilo::ui
