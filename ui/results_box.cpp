#include "ui/results_box.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>

#include "engine/draw_record.h"
#include "ui/gb18030.h"
#include "ui/results_box_accessible.h"
#include "ui/results_layout.h"

namespace tavrilo::ui {

namespace {

std::size_t ByteSize(const QString& text) { return ToGb18030(text).size(); }

// Removed text the document may hold on to before it is rebuilt, in characters: above a full
// record's worth, so that a rebuild is rare and costs about what one full layout costs.
constexpr qsizetype kWasteAllowance = qsizetype{128} * 1024;

// Lines per block of a long paragraph: a draw lays out the last block again, which then
// holds fewer than twice as many lines, far fewer than a draw of many numbers adds.
constexpr int kBlockLines = 8;

bool IsLineBreak(QChar c) {
  const char16_t u = c.unicode();
  return u == u'\n' || u == u'\r' || u == QChar::ParagraphSeparator || u == 0xFDD0 || u == 0xFDD1;
}

// Caret moves by a character; one that only crosses a soft break is repeated.
bool MovesByCharacter(const QKeyEvent* event) {
  for (const auto key : {QKeySequence::MoveToNextChar, QKeySequence::MoveToPreviousChar, QKeySequence::SelectNextChar,
                         QKeySequence::SelectPreviousChar}) {
    if (event->matches(key)) return true;
  }
  return false;
}

// The keys that move, select or delete by word, with the QTextCursor move that Qt makes for
// each (QWidgetTextControl): moves and selections go left or right as the paragraph reads,
// deletions backwards or forwards in the text.
struct WordKey {
  QKeySequence::StandardKey key;
  QTextCursor::MoveOperation op;
  QTextCursor::MoveMode mode;
  bool deletes;
};
constexpr WordKey kWordKeys[] = {
    {QKeySequence::MoveToNextWord, QTextCursor::WordRight, QTextCursor::MoveAnchor, false},
    {QKeySequence::MoveToPreviousWord, QTextCursor::WordLeft, QTextCursor::MoveAnchor, false},
    {QKeySequence::SelectNextWord, QTextCursor::WordRight, QTextCursor::KeepAnchor, false},
    {QKeySequence::SelectPreviousWord, QTextCursor::WordLeft, QTextCursor::KeepAnchor, false},
    {QKeySequence::DeleteEndOfWord, QTextCursor::NextWord, QTextCursor::KeepAnchor, true},
    {QKeySequence::DeleteStartOfWord, QTextCursor::PreviousWord, QTextCursor::KeepAnchor, true},
};

// The first and the last block of the paragraph that block belongs to.
std::pair<QTextBlock, QTextBlock> Paragraph(const QTextBlock& block) {
  QTextBlock first = block;
  QTextBlock last = block;
  while (AfterSoftBreak(first)) first = first.previous();
  while (AfterSoftBreak(last.next())) last = last.next();
  return {first, last};
}

// The direction Qt reads a plain edit's paragraph in (QTextBlock::textDirection): the one its
// format or the document sets, or else its first strong character's, in whichever block.
Qt::LayoutDirection Direction(const QTextDocument& document, QTextBlock block) {
  if (block.blockFormat().layoutDirection() != Qt::LayoutDirectionAuto) return block.blockFormat().layoutDirection();
  if (document.defaultTextOption().textDirection() != Qt::LayoutDirectionAuto) {
    return document.defaultTextOption().textDirection();
  }
  do {
    const QString text = block.text();
    for (qsizetype i = 0; i < text.size(); ++i) {
      char32_t c = text[i].unicode();
      if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        c = QChar::surrogateToUcs4(text[i], text[i + 1]);
        ++i;
      }
      const QChar::Direction direction = QChar::direction(c);
      if (direction == QChar::DirL) return Qt::LeftToRight;
      if (direction == QChar::DirR || direction == QChar::DirAL) return Qt::RightToLeft;
    }
    block = block.next();
  } while (AfterSoftBreak(block));
  return Qt::LeftToRight;
}

// Where Qt's word move (QTextLayout::SkipWords) from record position caret ends inside the
// paragraph [start, end), forwards or backwards; caret is not at the end it moves towards.
// The move reads only the characters it passes and the one it stops at, each for itself (white
// space, a word separator or neither), so a stretch of the paragraph that it stops inside
// gives the paragraph's answer; the stretch doubles until the move stops inside it.
int WordStop(const QTextDocument& document, const SoftBreakMap& breaks, int caret, int start, int end, bool forward) {
  for (int reach = 64;; reach *= 2) {
    const int from = forward ? caret : std::max(start, caret - reach);
    const int to = forward ? std::min(end, caret + reach) : caret;
    const QTextLayout stretch(RecordText(document, breaks.ToDocument(from), breaks.ToDocument(to)));
    if (forward) {
      const int stop = from + stretch.nextCursorPosition(caret - from, QTextLayout::SkipWords);
      if (stop < to || to == end) return stop;
    } else {
      const int stop = from + stretch.previousCursorPosition(caret - from, QTextLayout::SkipWords);
      if (stop > from || from == start) return stop;
    }
  }
}

}  // namespace

ResultsBox::ResultsBox(QWidget* parent)
    : QPlainTextEdit(parent), maxBytes_(kRecordLimitBytes), blockLines_(kBlockLines) {
  auto* doc = new QTextDocument(this);
  doc->setDocumentLayout(new ResultsLayout(doc));
  setDocument(doc);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setTabChangesFocus(true);
  SkipShaping();
  InstallResultsBoxAccessible();
  connect(doc, &QTextDocument::contentsChanged, this, [this] { bytes_.reset(); });
  // Connected after Qt's own handlers, which report the change to screen readers first.
  connect(doc, &QTextDocument::contentsChange, this, [this](int from, int charsRemoved, int charsAdded) {
    // Undo and redo add no command and move through the history: they bring back formats and
    // blocks as they were. Any other change of the user's is an edit, also one that Qt merged
    // into the last command, as it does with typing.
    const bool command = std::exchange(commandAdded_, false);
    const int stepsBefore = std::exchange(undoSteps_, document()->availableUndoSteps());
    if (!programEdit_ && (command || stepsBefore == undoSteps_)) {
      userEdited_ = true;
      KeepBreakBefore(from);
    }
    removedChars_ += charsRemoved;
    breaks_.Update(*document(), from, charsRemoved, charsAdded);
    if (programEdit_) return;
    changedFrom_ = changedFrom_ < 0 ? from : std::min(changedFrom_, from);
    changedTo_ = std::max(changedTo_ < 0 ? 0 : changedTo_ + charsAdded - charsRemoved, from + charsAdded);
    if (!reshapeQueued_) {
      reshapeQueued_ = true;
      QMetaObject::invokeMethod(this, &ResultsBox::ReshapeAfterEdit, Qt::QueuedConnection);
    }
  });
  connect(doc, &QTextDocument::undoCommandAdded, this, [this] { commandAdded_ = true; });
}

void ResultsBox::KeepBreakBefore(int from) {
  const QTextBlock block = document()->findBlock(from);
  if (block.position() != from || block.blockNumber() == 0) return;
  const bool soft = breaks_.CountIn(from - 1, from) == 1;
  if (AfterSoftBreak(block) == soft) return;
  QTextCursor cursor(block);
  cursor.joinPreviousEditBlock();
  cursor.setBlockFormat(WithSoftBreak(block.blockFormat(), soft));
  cursor.endEditBlock();
  // The command just added is part of the edit being handled.
  commandAdded_ = false;
  undoSteps_ = document()->availableUndoSteps();
}

ResultsLayout& ResultsBox::Layout() const { return *static_cast<ResultsLayout*>(document()->documentLayout()); }

QString ResultsBox::RecordText() const { return tavrilo::ui::RecordText(*document(), 0, document()->characterCount() - 1); }

QString ResultsBox::SelectedRecordText() const {
  const QTextCursor cursor = textCursor();
  return tavrilo::ui::RecordText(*document(), cursor.selectionStart(), cursor.selectionEnd());
}

const std::string& ResultsBox::Bytes() const {
  if (!bytes_) bytes_ = ToGb18030(RecordText());
  return *bytes_;
}

void ResultsBox::WriteBytes(std::string_view bytes, std::unique_ptr<QAbstractUndoItem> alongside) {
  ReshapeBeforeWrite();
  const std::string& current = Bytes();
  if (bytes.starts_with(current)) {
    AppendBytes(bytes.substr(current.size()));
    return;
  }
  programEdit_ = true;
  if (bytes.empty()) {
    // Emptying is the one write the user can take back (Ctrl+Z after 重新开始).
    document()->clearUndoRedoStacks();
    QTextCursor step(document());
    step.beginEditBlock();
    InsertText(QString(), true);
    if (alongside) document()->appendUndoItem(alongside.release());
    step.endEditBlock();
  } else {
    InsertText(FromGb18030(bytes), true);
    document()->clearUndoRedoStacks();
    CompactIfWasteful();
  }
  programEdit_ = false;
  userEdited_ = false;
  changedFrom_ = changedTo_ = -1;
}

void ResultsBox::AppendBytes(std::string_view bytes) {
  if (bytes.empty()) return;
  ReshapeBeforeWrite();
  const QString text = FromGb18030(bytes);
  // Bytes already read grow by the new ones, unless the insertion changes how the text reads
  // back: a "\r" becomes a line break in the document, and a high surrogate left unpaired at
  // the end (which the bytes leave out) takes a byte once text follows it. Then, as when
  // nothing has been read, the bytes are read afresh when next asked for.
  std::optional<std::string> extended;
  const int last = document()->characterCount() - 2;  // before the final paragraph separator
  const bool endsInHalfCharacter = last >= 0 && document()->characterAt(last).isHighSurrogate();
  if (bytes_ && bytes.find('\r') == std::string_view::npos && !endsInHalfCharacter) {
    extended = std::move(bytes_);
    extended->append(ToGb18030(WithPlainLineBreaks(text)));
  }
  programEdit_ = true;
  InsertText(text, false);
  bytes_ = std::move(extended);
  document()->clearUndoRedoStacks();
  CompactIfWasteful();
  programEdit_ = false;
  userEdited_ = false;
  changedFrom_ = changedTo_ = -1;
}

template <typename Edit>
void ResultsBox::KeepingView(Edit edit) {
  // Kept as record positions: the edit may add or take out soft breaks before them.
  const QTextCursor user = textCursor();
  const int anchor = breaks_.ToRecord(user.anchor());
  const int position = breaks_.ToRecord(user.position());
  const int horizontal = horizontalScrollBar()->value();
  const int vertical = verticalScrollBar()->value();

  edit();

  // Inserting at the caret drags it along, and replacing everything collapses it.
  const int last = std::max(0, document()->characterCount() - 1);
  QTextCursor restored(document());
  restored.setPosition(std::min(breaks_.ToDocument(anchor), last));
  restored.setPosition(std::min(breaks_.ToDocument(position), last), QTextCursor::KeepAnchor);
  if (restored.anchor() != textCursor().anchor() || restored.position() != textCursor().position()) {
    setTextCursor(restored);
  }
  horizontalScrollBar()->setValue(horizontal);
  verticalScrollBar()->setValue(vertical);
}

void ResultsBox::InsertText(const QString& text, bool replaceAll) {
  KeepingView([&] {
    QTextCursor edit(document());
    if (replaceAll) {
      edit.select(QTextCursor::Document);
    } else {
      edit.movePosition(QTextCursor::End);
    }
    const int from = edit.selectionStart();
    edit.insertText(text);
    // Only the block that was appended to and the new ones are long, and no soft break
    // stands next to a change.
    if (!text.isEmpty()) ReshapeBlocks(Layout(), from, edit.position(), blockLines_, false);
  });
}

void ResultsBox::CompactIfWasteful() {
  if (removedChars_ <= std::max<qsizetype>(kWasteAllowance, document()->characterCount())) return;
  // setPlainText starts the document afresh with only the text it holds now.
  KeepingView([this] {
    document()->setPlainText(RecordText());
    ReshapeBlocks(Layout(), 0, document()->characterCount() - 1, blockLines_, false);
  });
  removedChars_ = 0;
}

void ResultsBox::ReshapeAfterEdit() {
  reshapeQueued_ = false;
  const int from = changedFrom_;
  const int to = changedTo_;
  changedFrom_ = changedTo_ = -1;
  if (!userEdited_ || from < 0) return;
  userEdited_ = false;
  programEdit_ = true;
  ReshapeBlocks(Layout(), from, to, blockLines_, true);
  programEdit_ = false;
}

void ResultsBox::ReshapeBeforeWrite() {
  // A draw's step can follow a keystroke before the reshape it queued has run; the write
  // would drop the edited range, and its blocks would keep breaks where no line starts.
  if (reshapeQueued_) ReshapeAfterEdit();
}

bool ResultsBox::Fits(const QString& text, std::size_t freed) const {
  const std::size_t selected = ByteSize(SelectedRecordText()) + freed;
  const std::size_t kept = Bytes().size() - std::min(selected, Bytes().size());
  return kept <= maxBytes_ && ByteSize(text) <= maxBytes_ - kept;
}

bool ResultsBox::InsertTyped(const QString& text) {
  if (!Fits(text)) {
    Beep();
    return false;
  }
  // QTextCursor would give the new blocks the current block's format, soft break and all.
  QTextCursor edit = textCursor();
  const QTextBlockFormat hard = WithSoftBreak(edit.blockFormat(), false);
  edit.beginEditBlock();
  edit.removeSelectedText();
  qsizetype start = 0;
  for (qsizetype i = 0; i <= text.size(); ++i) {
    if (i < text.size() && !IsLineBreak(text[i])) continue;
    if (i > start) edit.insertText(text.mid(start, i - start));
    if (i < text.size()) edit.insertBlock(hard, edit.charFormat());
    start = i + 1;
  }
  edit.endEditBlock();
  setTextCursor(edit);
  ensureCursorVisible();
  return true;
}

void ResultsBox::changeEvent(QEvent* event) {
  QPlainTextEdit::changeEvent(event);
  if (event->type() == QEvent::FontChange) SkipShaping();
}

void ResultsBox::SkipShaping() {
  // Digits, "/" and Chinese need no OpenType shaping, and skipping it halves the time a full
  // box takes to lay out; scripts that need shaping still get it.
  QFont font = document()->defaultFont();
  font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
  document()->setDefaultFont(font);
}

void ResultsBox::Beep() { QApplication::beep(); }

void ResultsBox::keyPressEvent(QKeyEvent* event) {
  if (isReadOnly()) {
    QPlainTextEdit::keyPressEvent(event);
    return;
  }
  // Keys faster than the event loop find the blocks of the last edit reshaped, as slower keys
  // do: until then a character may straddle a soft break, and a reshape after an undo would be
  // a new step that cleared what can be redone.
  if (reshapeQueued_) ReshapeAfterEdit();
  if (event->matches(QKeySequence::InsertParagraphSeparator) || event->matches(QKeySequence::InsertLineSeparator)) {
    InsertTyped(QStringLiteral("\n"));
    event->accept();
    return;
  }
  if (!event->text().isEmpty() && event->text().front().isPrint() && !Fits(event->text())) {
    Beep();
    event->accept();
    return;
  }
  QTextCursor cursor = textCursor();
  // A selection of soft breaks alone, from the end of a line to the start of the next,
  // selects nothing of the record.
  if (cursor.hasSelection() && breaks_.ToRecord(cursor.anchor()) == breaks_.ToRecord(cursor.position())) {
    cursor.clearSelection();
    setTextCursor(cursor);
  }
  // Nor does one that Shift and an arrow key would leave, nor a character that they select
  // on the way over a soft break: the caret goes to the anchor itself, before Qt offers either
  // as the selection to other programs.
  if (SelectsBackToAnchor(event)) {
    cursor.setPosition(cursor.anchor());
    setTextCursor(cursor);
    event->accept();
    return;
  }
  // Deleting next to a soft break deletes the character beyond it, the one the user sees.
  if (!cursor.hasSelection()) {
    const bool back = event->key() == Qt::Key_Backspace && (event->modifiers() & ~Qt::ShiftModifier) == 0;
    if (back && cursor.atBlockStart() && AfterSoftBreak(cursor.block())) {
      cursor.setPosition(cursor.position() - 1);
      setTextCursor(cursor);
    } else if (event->matches(QKeySequence::Delete) && cursor.atBlockEnd() && AfterSoftBreak(cursor.block().next())) {
      cursor.setPosition(cursor.position() + 1);
      setTextCursor(cursor);
    }
  }
  if (KeyOnParagraph(event)) {
    event->accept();
    return;
  }
  const int before = textCursor().position();
  QPlainTextEdit::keyPressEvent(event);
  const int after = textCursor().position();
  if (MovesByCharacter(event) && after != before && breaks_.ToRecord(after) == breaks_.ToRecord(before)) {
    QPlainTextEdit::keyPressEvent(event);
  }
}

bool ResultsBox::KeyOnParagraph(const QKeyEvent* event) {
  const bool toEnd = event->matches(QKeySequence::DeleteEndOfLine);
  const auto* key = std::find_if(std::begin(kWordKeys), std::end(kWordKeys),
                                 [event](const WordKey& word) { return event->matches(word.key); });
  if (!toEnd && key == std::end(kWordKeys)) return false;
  QTextCursor cursor = textCursor();
  const auto [first, last] = Paragraph(cursor.block());
  if (toEnd) {
    // Qt deletes to the end of the block, and the paragraph goes on past its soft breaks.
    if (cursor.block() == last) return false;
    cursor.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    setTextCursor(cursor);
    return true;
  }
  // Qt deletes a selection by itself.
  if (key->deletes && cursor.hasSelection()) return false;
  QTextCursor::MoveOperation op = key->op;
  if (!key->deletes && Direction(*document(), first) == Qt::RightToLeft) {
    op = op == QTextCursor::WordLeft ? QTextCursor::NextWord : QTextCursor::PreviousWord;
  }
  const bool forward = op == QTextCursor::WordRight || op == QTextCursor::NextWord;
  const int start = breaks_.ToRecord(first.position());
  const int end = breaks_.ToRecord(last.position() + last.length() - 1);
  const int caret = breaks_.ToRecord(cursor.position());
  int stop = 0;
  if (caret != (forward ? end : start)) {
    stop = WordStop(*document(), breaks_, caret, start, end, forward);
  } else {
    // At the paragraph's edge the key crosses its line break, if there is one.
    stop = forward ? std::min(end + 1, breaks_.ToRecord(document()->characterCount() - 1)) : std::max(start - 1, 0);
  }
  // Back at the anchor nothing is selected, on whichever side of a soft break the anchor is.
  const bool atAnchor = key->mode == QTextCursor::KeepAnchor && breaks_.ToRecord(cursor.anchor()) == stop;
  cursor.setPosition(atAnchor ? cursor.anchor() : breaks_.ToDocument(stop), key->mode);
  if (key->deletes) cursor.removeSelectedText();
  setTextCursor(cursor);
  // As Qt does after a key that leaves a selection.
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (cursor.hasSelection() && clipboard->supportsSelection()) {
    clipboard->setMimeData(createMimeDataFromSelection(), QClipboard::Selection);
  }
  return true;
}

bool ResultsBox::SelectsBackToAnchor(const QKeyEvent* event) const {
  const bool next = event->matches(QKeySequence::SelectNextChar);
  if (!next && !event->matches(QKeySequence::SelectPreviousChar)) return false;
  QTextCursor probe = textCursor();
  const int from = breaks_.ToRecord(probe.position());
  const auto op = next ? QTextCursor::Right : QTextCursor::Left;
  probe.movePosition(op, QTextCursor::KeepAnchor);
  if (breaks_.ToRecord(probe.position()) == from) probe.movePosition(op, QTextCursor::KeepAnchor);
  return breaks_.ToRecord(probe.position()) == breaks_.ToRecord(probe.anchor());
}

void ResultsBox::inputMethodEvent(QInputMethodEvent* event) {
  const QString commit = event->commitString();
  const bool breaks = std::any_of(commit.begin(), commit.end(), IsLineBreak);
  if (commit.isEmpty() || (!breaks && Fits(commit))) {
    QPlainTextEdit::inputMethodEvent(event);
    return;
  }
  // Ends the composition with nothing committed; what fits goes in as typed text.
  QInputMethodEvent nothing(QString(), {});
  QPlainTextEdit::inputMethodEvent(&nothing);
  event->accept();
  InsertTyped(commit);
}

void ResultsBox::insertFromMimeData(const QMimeData* source) {
  if (source == nullptr || !source->hasText()) return;
  const QString text = source->text();
  if (!text.isEmpty()) InsertTyped(text);
}

QMimeData* ResultsBox::createMimeDataFromSelection() const {
  auto* selection = new QMimeData;
  selection->setText(SelectedRecordText());
  return selection;
}

void ResultsBox::mouseDoubleClickEvent(QMouseEvent* event) {
  QPlainTextEdit::mouseDoubleClickEvent(event);
  sinceDoubleClick_.start();
  doubleClickAt_ = event->position();
}

void ResultsBox::mousePressEvent(QMouseEvent* event) {
  const bool tripleClick = event->button() == Qt::LeftButton && sinceDoubleClick_.isValid() &&
                           sinceDoubleClick_.elapsed() < QApplication::doubleClickInterval() &&
                           (event->position() - doubleClickAt_).manhattanLength() < QApplication::startDragDistance();
  QPlainTextEdit::mousePressEvent(event);
  if (!tripleClick) return;
  sinceDoubleClick_.invalidate();
  // Qt selects the block under the mouse; the paragraph is all the blocks soft breaks join.
  QTextCursor cursor = textCursor();
  QTextBlock first = document()->findBlock(cursor.selectionStart());
  QTextBlock last = first;
  while (AfterSoftBreak(first)) first = first.previous();
  while (AfterSoftBreak(last.next())) last = last.next();
  const int end = std::min(last.position() + last.length(), document()->characterCount() - 1);
  cursor.setPosition(first.position());
  cursor.setPosition(end, QTextCursor::KeepAnchor);
  setTextCursor(cursor);
}

void ResultsBox::dropEvent(QDropEvent* event) {
  const QMimeData* dropped = event->mimeData();
  if (dropped != nullptr && dropped->hasText()) {
    // Text moved within the box leaves its old place first.
    const bool fromHere = event->source() == this || event->source() == viewport();
    const bool moveHere = fromHere && event->dropAction() == Qt::MoveAction;
    const std::size_t freed = moveHere ? ByteSize(SelectedRecordText()) : 0;
    if (!dropped->text().isEmpty() && !Fits(dropped->text(), freed)) {
      Beep();
      // Refused, so that a source that moves its text keeps it.
      event->setDropAction(Qt::IgnoreAction);
      event->ignore();
      QDragLeaveEvent leave;
      QPlainTextEdit::dragLeaveEvent(&leave);
      return;
    }
  }
  QPlainTextEdit::dropEvent(event);
}

}  // namespace tavrilo::ui
