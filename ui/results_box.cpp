#include "ui/results_box.h"

#include <algorithm>

#include <QApplication>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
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

// Caret moves by a character or a word; one that only crosses a soft break is repeated.
bool MovesByCharacterOrWord(const QKeyEvent* event) {
  for (const auto key : {QKeySequence::MoveToNextChar, QKeySequence::MoveToPreviousChar, QKeySequence::SelectNextChar,
                         QKeySequence::SelectPreviousChar, QKeySequence::MoveToNextWord,
                         QKeySequence::MoveToPreviousWord, QKeySequence::SelectNextWord,
                         QKeySequence::SelectPreviousWord}) {
    if (event->matches(key)) return true;
  }
  return false;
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
  // Undo and redo add no command: they bring back blocks that were already reshaped.
  connect(doc, &QTextDocument::undoCommandAdded, this, [this] {
    if (!programEdit_) userEdited_ = true;
  });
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

void ResultsBox::WriteBytes(std::string_view bytes) {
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
    InsertText(QString(), true);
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
  // Deleting next to a soft break deletes the character beyond it, the one the user sees.
  QTextCursor cursor = textCursor();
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
  const int before = textCursor().position();
  QPlainTextEdit::keyPressEvent(event);
  const int after = textCursor().position();
  if (MovesByCharacterOrWord(event) && after != before && breaks_.ToRecord(after) == breaks_.ToRecord(before)) {
    QPlainTextEdit::keyPressEvent(event);
  }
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
