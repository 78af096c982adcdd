#include "tests/support/box_beside_plain_edit.h"

#include <algorithm>
#include <random>

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QTextBlock>
#include <QTextCursor>

#include "ui/gb18030.h"
#include "ui/results_box/soft_breaks.h"

namespace tavrilo::testing {

namespace {

void Send(QWidget& widget, QKeyCombination key, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, key.key(), key.keyboardModifiers(), text);
  QCoreApplication::sendEvent(&widget, &press);
  QKeyEvent release(QEvent::KeyRelease, key.key(), key.keyboardModifiers(), text);
  QCoreApplication::sendEvent(&widget, &release);
}

// The clipboard's text and the selection's, X11's primary selection, where there is one.
QStringList Clipboards() {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  return {clipboard->text(), clipboard->text(QClipboard::Selection)};
}

void SetClipboards(const QStringList& texts) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard->text() != texts[0]) clipboard->setText(texts[0]);
  if (clipboard->supportsSelection() && clipboard->text(QClipboard::Selection) != texts[1]) {
    clipboard->setText(texts[1], QClipboard::Selection);
  }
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
  const QStringList before = Clipboards();
  Send(box_, key, text);
  boxClipboards_ = Clipboards();
  SetClipboards(before);
  // The box makes every line break a paragraph's end, the one kind the record knows; a plain
  // edit would put a line separator inside the paragraph.
  const bool lineBreak = QKeySequence::keyBindings(QKeySequence::InsertLineSeparator).contains(QKeySequence(key));
  Send(plain_, lineBreak ? QKeyCombination(Qt::Key_Return) : key, text);
  plainClipboards_ = Clipboards();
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

void BoxBesidePlainEdit::Append(const QString& items) {
  // A draw reads the record before each number.
  static_cast<void>(box_.Bytes());
  box_.AppendBytes(ui::ToGb18030(items));
  const int anchor = plain_.textCursor().anchor();
  const int position = plain_.textCursor().position();
  QTextCursor end(plain_.document());
  end.movePosition(QTextCursor::End);
  end.insertText(items);
  // Text inserted at the caret would take it along.
  QTextCursor kept(plain_.document());
  kept.setPosition(anchor);
  kept.setPosition(position, QTextCursor::KeepAnchor);
  plain_.setTextCursor(kept);
  plain_.document()->clearUndoRedoStacks();
}

void BoxBesidePlainEdit::Restart() {
  box_.WriteBytes({});
  // Emptying an empty record changes nothing, the undo history included.
  if (plain_.document()->isEmpty()) return;
  plain_.document()->clearUndoRedoStacks();
  QTextCursor all(plain_.document());
  all.select(QTextCursor::Document);
  all.removeSelectedText();
}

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
  if (const QString broken = box_.CheckInvariants(); !broken.isEmpty()) return QStringLiteral("in the box ") + broken;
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
  // A selection of nothing but soft breaks would be no selection in the plain edit.
  if (anchor != inPlain.anchor() || caret != inPlain.position() || inBox.hasSelection() != inPlain.hasSelection()) {
    return QStringLiteral("the box selects %1..%2 (caret at \"%3\"), the plain edit %4..%5 (caret at \"%6\")")
        .arg(anchor)
        .arg(caret)
        .arg(Excerpt(box, caret))
        .arg(inPlain.anchor())
        .arg(inPlain.position())
        .arg(Excerpt(plain, inPlain.position()));
  }
  // A plain edit copies a no-break space as a space; the box copies the record as it is.
  const auto spaced = [](QStringList texts) {
    for (QString& text : texts) text.replace(QChar::Nbsp, u' ');
    return texts;
  };
  if (spaced(boxClipboards_) != spaced(plainClipboards_)) {
    return QStringLiteral("the box left \"%1\" on the clipboard and \"%2\" in the selection, the plain edit \"%3\" "
                          "and \"%4\"")
        .arg(boxClipboards_[0], boxClipboards_[1], plainClipboards_[0], plainClipboards_[1]);
  }
  return QString();
}

namespace {

using Random = std::mt19937_64;

int Pick(Random& random, int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); }

template <typename List>
const auto& OneOf(Random& random, const List& list) {
  return list[std::uniform_int_distribution<decltype(list.size())>(0, list.size() - 1)(random)];
}

// What the user types or pastes: digits and "/" as drawn, Chinese and the enumeration comma,
// white space of several kinds (the ideographic space, a no-break space), word separators, a
// character of two code units and one of two code points.
const QStringList& Pieces() {
  static const QStringList pieces{"0", "1", "2", "3", "4", "5", "6", "7", "8",  "9",      "/",          "/",
                                  "中", "国", "、", " ", "a", "-", ".", "😀", "\u3000", "\u00a0", "e\u0301"};
  return pieces;
}

// About length characters of one of the shapes a record takes: drawn numbers, a long run of
// Chinese (one word to Qt), a list of names, anything typed; now and then a line break.
QString RandomRecord(Random& random, int length) {
  static const QStringList names{"张三", "李四", "王五", "赵六六"};
  const int shape = Pick(random, 4);
  QString text;
  while (text.size() < length) {
    if (shape == 0) {
      text += QString::number(std::uniform_int_distribution<int>(1, 99999)(random)) + u'/';
    } else if (shape == 1) {
      text += Pick(random, 40) == 0 ? QStringLiteral("、") : QStringLiteral("中");
    } else if (shape == 2) {
      text += OneOf(random, names) + QStringLiteral("、");
    } else {
      text += OneOf(random, Pieces());
    }
    if (Pick(random, 60) == 0) text += u'\n';
  }
  return text;
}

// The editing keys whose effect depends on the text alone, with every binding the platform
// gives them. The word keys come twice: the box carries them out itself.
std::vector<QKeyCombination> EditingKeys() {
  std::vector<QKeyCombination> keys{QKeyCombination(Qt::Key_Backspace),
                                    QKeyCombination(Qt::ShiftModifier, Qt::Key_Backspace)};
  for (const auto standard :
       {QKeySequence::MoveToNextChar, QKeySequence::MoveToPreviousChar, QKeySequence::SelectNextChar,
        QKeySequence::SelectPreviousChar, QKeySequence::MoveToNextWord, QKeySequence::MoveToPreviousWord,
        QKeySequence::SelectNextWord, QKeySequence::SelectPreviousWord, QKeySequence::DeleteStartOfWord,
        QKeySequence::DeleteEndOfWord, QKeySequence::MoveToNextWord, QKeySequence::MoveToPreviousWord,
        QKeySequence::SelectNextWord, QKeySequence::SelectPreviousWord, QKeySequence::DeleteStartOfWord,
        QKeySequence::DeleteEndOfWord, QKeySequence::DeleteEndOfLine, QKeySequence::Delete,
        QKeySequence::MoveToStartOfDocument, QKeySequence::MoveToEndOfDocument, QKeySequence::SelectStartOfDocument,
        QKeySequence::SelectEndOfDocument, QKeySequence::InsertParagraphSeparator, QKeySequence::InsertLineSeparator,
        QKeySequence::Undo, QKeySequence::Redo, QKeySequence::Cut, QKeySequence::Copy, QKeySequence::Paste,
        QKeySequence::SelectAll}) {
    for (const QKeySequence& binding : QKeySequence::keyBindings(standard)) keys.push_back(binding[0]);
  }
  return keys;
}

bool IsUndoOrRedo(QKeyCombination key) {
  for (const auto standard : {QKeySequence::Undo, QKeySequence::Redo}) {
    if (QKeySequence::keyBindings(standard).contains(QKeySequence(key))) return true;
  }
  return false;
}

// One thing the user does, and what it was, in words.
QString Step(BoxBesidePlainEdit& both, Random& random, const std::vector<QKeyCombination>& keys) {
  const int kind = Pick(random, 100);
  const QString record = both.PlainRecord();
  const auto length = static_cast<int>(record.size());
  // Never between the two halves of a surrogate pair, where no key can put the caret.
  const auto whole = [&](int offset) {
    offset = std::clamp(offset, 0, length);
    return offset < length && record[offset].isLowSurrogate() ? offset - 1 : offset;
  };
  if (kind < 25) {
    const std::vector<int> joins = both.Joins();
    const int aim = joins.empty() ? Pick(random, length + 1) : OneOf(random, joins);
    const int position = whole(aim + Pick(random, 7) - 3);
    const int anchor = Pick(random, 3) == 0 ? whole(position + Pick(random, 41) - 20) : position;
    const bool beforeBreak = Pick(random, 2) == 0;
    both.Place(anchor, position, beforeBreak);
    return QStringLiteral("select %1..%2%3").arg(anchor).arg(position).arg(beforeBreak ? " before the break" : "");
  }
  if (kind < 35) {
    const QString piece = OneOf(random, Pieces());
    const Qt::Key key = piece[0].isDigit() ? Qt::Key(Qt::Key_0 + piece[0].digitValue()) : Qt::Key_unknown;
    both.Press(QKeyCombination(key), piece);
    return QStringLiteral("type \"%1\"").arg(piece);
  }
  if (kind < 40) {
    const QString text = RandomRecord(random, 1 + Pick(random, 8));
    both.Paste(text);
    return QStringLiteral("paste \"%1\"").arg(QString(text).replace(u'\n', QStringLiteral("\\n")));
  }
  const QKeyCombination key = OneOf(random, keys);
  both.Press(key);
  QString done = QKeySequence(key).toString();
  if (IsUndoOrRedo(key)) {
    const int more = both.CatchUp(key, record);
    if (more > 0) done += QStringLiteral(" (%1 more)").arg(more);
  }
  return done;
}

}  // namespace

QString CompareRandomKeys(std::uint64_t seed, int keys) {
  Random random(seed);
  static const std::vector<QKeyCombination> editingKeys = EditingKeys();
  // Lines of about 10 to 40 characters and blocks of one to three of them: a join every few
  // dozen characters.
  BoxBesidePlainEdit both(120 + Pick(random, 200), 1 + Pick(random, 3));
  const QString text = RandomRecord(random, 100 + Pick(random, 900));
  both.Paste(text);
  BoxBesidePlainEdit::Settle();
  QStringList steps{QStringLiteral("paste %1 characters").arg(text.size())};
  QString difference = both.Difference();
  for (int i = 0; i < keys && difference.isEmpty(); ++i) {
    steps << Step(both, random, editingKeys);
    difference = both.Difference();
    // Keys come one by one, with the event loop in between, or in a burst.
    if (difference.isEmpty() && Pick(random, 2) == 0) {
      BoxBesidePlainEdit::Settle();
      steps.back() += QStringLiteral(" (then the event loop)");
      difference = both.Difference();
    }
  }
  if (difference.isEmpty()) return difference;
  return QStringLiteral("seed %1: %2: %3").arg(seed).arg(steps.join(QStringLiteral(", ")), difference);
}

QString MixedWorkload(std::uint64_t seed, int steps) {
  Random random(seed);
  static const std::vector<QKeyCombination> editingKeys = EditingKeys();
  BoxBesidePlainEdit both(120 + Pick(random, 200), 1 + Pick(random, 3));
  const QString text = RandomRecord(random, Pick(random, 600));
  if (!text.isEmpty()) both.Paste(text);
  BoxBesidePlainEdit::Settle();
  QStringList done{QStringLiteral("paste %1 characters").arg(text.size())};
  QString difference = both.Difference();
  int effectLeft = 0;  // numbers the draw with the effect has still to append, one a step
  const auto number = [&] { return QString::number(std::uniform_int_distribution<int>(1, 9999)(random)) + u'/'; };
  for (int i = 0; i < steps && difference.isEmpty(); ++i) {
    const int kind = Pick(random, 100);
    if (effectLeft > 0 && kind < 30) {
      const QString item = number();
      both.Append(item);
      --effectLeft;
      done << QStringLiteral("the effect appends %1").arg(item);
    } else if (kind < 36 && effectLeft == 0) {
      QString items;
      for (int n = 1 + Pick(random, 200); n > 0; --n) items += number();
      both.Append(items);
      done << QStringLiteral("a draw appends %1 characters").arg(items.size());
    } else if (kind < 40 && effectLeft == 0) {
      effectLeft = 1 + Pick(random, 6);
      done << QStringLiteral("a draw of %1 with the effect starts").arg(effectLeft);
    } else if (kind < 43) {
      both.Restart();
      done << QStringLiteral("restart");
    } else {
      done << Step(both, random, editingKeys);
    }
    difference = both.Difference();
    // The timer of a draw's step fires with the event loop's next turn, and keys may come in a
    // burst before it.
    if (difference.isEmpty() && (effectLeft > 0 || Pick(random, 2) == 0)) {
      BoxBesidePlainEdit::Settle();
      done.back() += QStringLiteral(" (then the event loop)");
      difference = both.Difference();
    }
  }
  if (difference.isEmpty()) return difference;
  return QStringLiteral("seed %1: %2: %3").arg(seed).arg(done.join(QStringLiteral(", ")), difference);
}

}  // namespace tavrilo::testing
