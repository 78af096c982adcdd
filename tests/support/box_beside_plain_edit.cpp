#include "tests/support/box_beside_plain_edit.h"

#include <algorithm>

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QTextBlock>
#include <QTextCursor>

#include "ui/soft_breaks.h"

namespace tavrilo::testing {

namespace {

void Send(QWidget& widget, QKeyCombination key, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, key.key(), key.keyboardModifiers(), text);
  QCoreApplication::sendEvent(&widget, &press);
  QKeyEvent release(QEvent::KeyRelease, key.key(), key.keyboardModifiers(), text);
  QCoreApplication::sendEvent(&widget, &release);
}

// text around offset, its line breaks shown.
QString Excerpt(const QString& text, qsizetype offset) {
  const qsizetype from = std::max<qsizetype>(0, offset - 12);
  return text.mid(from, offset + 12 - from).replace(u'\n', QStringLiteral("\\n"));
}

}  // namespace

BoxBesidePlainEdit::BoxBesidePlainEdit(int width, int blockLines) {
  box_.SetBlockLines(blockLines);
  // A hidden box lays out at no width, and so never joins blocks.
  for (QPlainTextEdit* edit : {static_cast<QPlainTextEdit*>(&box_), &plain_}) {
    edit->resize(width, 200);
    edit->show();
  }
}

void BoxBesidePlainEdit::Press(QKeyCombination key, const QString& text) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  const QString before = clipboard->text();
  Send(box_, key, text);
  boxClipboard_ = clipboard->text();
  if (boxClipboard_ != before) clipboard->setText(before);
  // The box makes every line break a paragraph's end, the one kind the record knows; a plain
  // edit would put a line separator inside the paragraph.
  const bool lineBreak = QKeySequence::keyBindings(QKeySequence::InsertLineSeparator).contains(QKeySequence(key));
  Send(plain_, lineBreak ? QKeyCombination(Qt::Key_Return) : key, text);
  plainClipboard_ = clipboard->text();
}

int BoxBesidePlainEdit::CatchUp(QKeyCombination key, const QString& before) {
  int presses = 0;
  for (; presses < 8 && PlainRecord() == before; ++presses) Send(plain_, key, QString());
  for (; presses < 16 && BoxRecord() != PlainRecord(); ++presses) Send(box_, key, QString());
  const QTextCursor plain = plain_.textCursor();
  Place(plain.anchor(), plain.position(), false);
  return presses;
}

void BoxBesidePlainEdit::Paste(const QString& text) {
  QGuiApplication::clipboard()->setText(text);
  Press(QKeyCombination(Qt::ControlModifier, Qt::Key_V));
}

void BoxBesidePlainEdit::Place(int anchor, int position, bool beforeBreak) {
  const ui::SoftBreakMap& breaks = box_.SoftBreaks();
  const auto inBox = [&](int offset) {
    const int after = breaks.ToDocument(offset);
    const bool atJoin = after > 0 && breaks.ToRecord(after - 1) == offset;
    return beforeBreak && atJoin ? after - 1 : after;
  };
  QTextCursor box(box_.document());
  box.setPosition(inBox(anchor));
  box.setPosition(inBox(position), QTextCursor::KeepAnchor);
  box_.setTextCursor(box);
  QTextCursor plain(plain_.document());
  plain.setPosition(anchor);
  plain.setPosition(position, QTextCursor::KeepAnchor);
  plain_.setTextCursor(plain);
}

void BoxBesidePlainEdit::Settle() { QCoreApplication::sendPostedEvents(); }

QString BoxBesidePlainEdit::PlainRecord() const {
  return ui::RecordText(*plain_.document(), 0, plain_.document()->characterCount() - 1);
}

std::vector<int> BoxBesidePlainEdit::Joins() const {
  std::vector<int> joins;
  for (QTextBlock block = box_.document()->firstBlock(); block.isValid(); block = block.next()) {
    if (ui::AfterSoftBreak(block)) joins.push_back(box_.SoftBreaks().ToRecord(block.position()));
  }
  return joins;
}

QString BoxBesidePlainEdit::Difference() const {
  const QString box = BoxRecord();
  const QString plain = PlainRecord();
  if (box != plain) {
    qsizetype at = 0;
    while (at < std::min(box.size(), plain.size()) && box[at] == plain[at]) ++at;
    return QStringLiteral("the records differ at offset %1: the box holds %2 characters, \"%3\" there, the plain "
                          "edit %4, \"%5\"")
        .arg(at)
        .arg(box.size())
        .arg(Excerpt(box, at))
        .arg(plain.size())
        .arg(Excerpt(plain, at));
  }
  const QTextCursor inBox = box_.textCursor();
  const QTextCursor inPlain = plain_.textCursor();
  const int anchor = box_.SoftBreaks().ToRecord(inBox.anchor());
  const int caret = box_.SoftBreaks().ToRecord(inBox.position());
  if (anchor != inPlain.anchor() || caret != inPlain.position()) {
    return QStringLiteral("the box selects %1..%2 (caret at \"%3\"), the plain edit %4..%5 (caret at \"%6\")")
        .arg(anchor)
        .arg(caret)
        .arg(Excerpt(box, caret))
        .arg(inPlain.anchor())
        .arg(inPlain.position())
        .arg(Excerpt(plain, inPlain.position()));
  }
  // A plain edit copies a no-break space as a space; the box copies the record as it is.
  if (QString(boxClipboard_).replace(QChar::Nbsp, u' ') != QString(plainClipboard_).replace(QChar::Nbsp, u' ')) {
    return QStringLiteral("the box put \"%1\" on the clipboard, the plain edit \"%2\"").arg(boxClipboard_, plainClipboard_);
  }
  return QString();
}

}  // namespace tavrilo::testing
