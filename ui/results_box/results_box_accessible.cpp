/*
 * Shows the results box to screen readers in record offsets, not document positions. An accessible
 * interface, made by a factory for ResultsBox objects, answers text, caret, selection and line
 * queries by mapping offsets through the box's SoftBreakMap. It sends edits through InsertTyped,
 * so they meet the byte limit as typing does. An update handler rewrites Qt's change, caret and
 * selection events into record offsets, drops changes that only moved soft breaks, and passes
 * everything on to the handler installed before it or to the platform bridge. Nothing is
 * translated until InstallResultsBoxAccessible has run; later calls do nothing.
 */
#include "ui/results_box/results_box_accessible.h"

#include <mutex>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include "ui/results_box/results_box.h"
#include "ui/results_box/soft_breaks.h"

namespace tavrilo::ui {

namespace {

// One object serves as widget, text and editable-text interface; every offset it takes or gives is
// a record offset.
class AccessibleResultsBox final : public QAccessibleWidget,
                                   public QAccessibleTextInterface,
                                   public QAccessibleEditableTextInterface {
 public:
  explicit AccessibleResultsBox(ResultsBox* box) : QAccessibleWidget(box, QAccessible::EditableText) {}

  // The static_casts give the pointer to the right base subobject, which differs from this under
  // multiple inheritance.
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  // Editable is always the opposite of the box's read-only flag, so a read-only box reports no
  // editing.
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = Box()->isReadOnly();
    state.editable = !state.readOnly;
    state.multiLine = true;
    state.selectableText = true;
    return state;
  }
  QString text(QAccessible::Text kind) const override {
    return kind == QAccessible::Value ? Box()->RecordText() : QAccessibleWidget::text(kind);
  }
  // Replacing the whole value goes through replaceText, so it is one user edit and is refused
  // whole, with a beep, if it does not fit.
  void setText(QAccessible::Text kind, const QString& text) override {
    if (kind == QAccessible::Value) {
      replaceText(0, characterCount(), text);
    } else {
      QAccessibleWidget::setText(kind, text);
    }
  }

  // Text, in record offsets.
  void selection(int index, int* startOffset, int* endOffset) const override {
    *startOffset = *endOffset = 0;
    const QTextCursor cursor = Box()->textCursor();
    // Qt's box has at most one selection, so any index but 0 reads as none.
    if (index != 0 || !cursor.hasSelection()) return;
    *startOffset = Map().ToRecord(cursor.selectionStart());
    *endOffset = Map().ToRecord(cursor.selectionEnd());
  }
  int selectionCount() const override { return Box()->textCursor().hasSelection() ? 1 : 0; }
  void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
  void removeSelection(int index) override {
    if (index != 0) return;
    QTextCursor cursor = Box()->textCursor();
    cursor.clearSelection();
    Box()->setTextCursor(cursor);
  }
  void setSelection(int index, int startOffset, int endOffset) override {
    if (index == 0) Select(startOffset, endOffset);
  }
  int cursorPosition() const override { return Map().ToRecord(Box()->textCursor().position()); }
  void setCursorPosition(int position) override { Select(position, position); }
  QString text(int startOffset, int endOffset) const override {
    return RecordText(*Box()->document(), Document(startOffset), Document(endOffset));
  }
  // The document counts its final block separator, hence the minus one; soft breaks before it are
  // not in the record. For example, "ab", a soft break and "cd" give 6 document characters, end 5,
  // and 5 - 1 = 4.
  int characterCount() const override {
    const int end = Box()->document()->characterCount() - 1;
    return end - Map().CountIn(0, end);
  }

  // Lines are the lines on screen, as in Qt's own text boxes; the rest is Qt's default.
  QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset, int* endOffset) const override {
    // Qt's defaults work from text() and characterCount(), which are already in record offsets.
    if (type != QAccessible::LineBoundary) return QAccessibleTextInterface::textAtOffset(offset, type, startOffset, endOffset);
    return LineText(Line(Document(offset)), startOffset, endOffset);
  }
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                           int* endOffset) const override {
    if (type != QAccessible::LineBoundary) {
      return QAccessibleTextInterface::textBeforeOffset(offset, type, startOffset, endOffset);
    }
    const Range line = Line(Document(offset));
    // Before the first line there is only an empty range at 0.
    if (line.start == 0) return LineText({0, 0}, startOffset, endOffset);
    return LineText(Line(line.start - 1), startOffset, endOffset);
  }
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                          int* endOffset) const override {
    if (type != QAccessible::LineBoundary) {
      return QAccessibleTextInterface::textAfterOffset(offset, type, startOffset, endOffset);
    }
    const Range line = Line(Document(offset));
    const int end = Box()->document()->characterCount() - 1;
    // After the last line there is only an empty range at the end.
    if (line.end >= end) return LineText({end, end}, startOffset, endOffset);
    // A line that ends its block is followed by the block separator.
    const QTextBlock block = Box()->document()->findBlock(line.end);
    // Position line.end is then the separator, so the next line starts one further on. For
    // example, a block at 0 holding "abcde" has length 6; a line ending at 5 ends the block, and
    // the next line starts at 6.
    const bool blockEnd = block.position() + block.length() - 1 == line.end;
    return LineText(Line(blockEnd ? line.end + 1 : line.end), startOffset, endOffset);
  }

  QRect characterRect(int offset) const override {
    QTextCursor cursor(Box()->document());
    // The clamp keeps the cursor off the trailing separator.
    cursor.setPosition(std::min(Document(offset), Box()->document()->characterCount() - 1));
    const QRect caret = Box()->cursorRect(cursor);
    const QString character = text(offset, offset + 1);
    // Past the end there is no character, so the caret's own width is used.
    const int width = character.isEmpty() ? caret.width() : QFontMetrics(Box()->document()->defaultFont()).horizontalAdvance(character);
    return {Box()->viewport()->mapToGlobal(caret.topLeft()), QSize(width, caret.height())};
  }
  int offsetAtPoint(const QPoint& point) const override {
    const QPoint local = Box()->viewport()->mapFromGlobal(point);
    // Points outside the viewport have no offset, so -1.
    if (!Box()->viewport()->rect().contains(local)) return -1;
    return Map().ToRecord(Box()->cursorForPosition(local).position());
  }
  // As Qt's own line edit does: the caret goes to the text, which scrolls it into view.
  void scrollToSubstring(int startIndex, int endIndex) override {
    // Moving to the end first and then to the start tries to scroll both ends into view; the caret
    // ends at startIndex.
    Select(endIndex, endIndex);
    Select(startIndex, startIndex);
  }
  QString attributes(int offset, int* startOffset, int* endOffset) const override {
    *startOffset = offset;
    *endOffset = offset;
    // No text attributes are reported; the range is empty at offset.
    return {};
  }

  // Edits go in as the user's own, within the box's limit.
  void deleteText(int startOffset, int endOffset) override { replaceText(startOffset, endOffset, QString()); }
  void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
  // The range becomes the selection first, because InsertTyped replaces the selection.
  void replaceText(int startOffset, int endOffset, const QString& text) override {
    Select(startOffset, endOffset);
    Box()->InsertTyped(text);
  }

 private:
  struct Range {
    int start;
    int end;
  };

  // The cast holds because Factory only builds this for a ResultsBox.
  ResultsBox* Box() const { return static_cast<ResultsBox*>(widget()); }
  const SoftBreakMap& Map() const { return Box()->SoftBreaks(); }
  // Negative offsets count as 0.
  int Document(int recordOffset) const { return Map().ToDocument(std::max(0, recordOffset)); }

  // Both ends are clamped to the last position before the trailing separator.
  void Select(int startOffset, int endOffset) {
    const int end = Box()->document()->characterCount() - 1;
    QTextCursor cursor(Box()->document());
    cursor.setPosition(std::min(Document(startOffset), end));
    cursor.setPosition(std::min(Document(endOffset), end), QTextCursor::KeepAnchor);
    Box()->setTextCursor(cursor);
  }

  // The document range of the line on screen that holds position.
  Range Line(int position) const {
    const QTextBlock block = Box()->document()->findBlock(position);
    if (!block.isValid()) return {position, position};
    // The call is made only for its side effect: it lays out the block, so that block.layout() has
    // lines to search.
    Box()->document()->documentLayout()->blockBoundingRect(block);
    const QTextLine line = block.layout()->lineForTextPosition(position - block.position());
    // When the position falls on no line, the whole block up to its separator is used.
    if (!line.isValid()) return {block.position(), block.position() + block.length() - 1};
    const int start = block.position() + line.textStart();
    return {start, start + line.textLength()};
  }
  // The offsets and the text both leave out the soft breaks inside the line.
  QString LineText(Range line, int* startOffset, int* endOffset) const {
    *startOffset = Map().ToRecord(line.start);
    *endOffset = Map().ToRecord(line.end);
    return RecordText(*Box()->document(), line.start, line.end);
  }
};

QAccessibleInterface* Factory(const QString& className, QObject* object) {
  // The class name must match exactly, so a subclass of ResultsBox gets Qt's default interface
  // instead.
  if (className != QLatin1String(ResultsBox::staticMetaObject.className())) return nullptr;
  auto* box = qobject_cast<ResultsBox*>(object);
  return box == nullptr ? nullptr : new AccessibleResultsBox(box);
}

// The handler that was in place before ours, or null when Qt's own path was in use; Forward passes
// events to it.
QAccessible::UpdateHandler previousHandler = nullptr;

void TranslateForScreenReaders(QAccessibleEvent* event);

// How many of the record's characters the count document positions from from held: soft
// breaks do not count.
int RecordLength(const SoftBreakMap& map, int from, qsizetype count) {
  // For example, 5 positions from 10 that hold one soft break are 4 record characters.
  const auto length = static_cast<int>(count);
  return length - map.CountIn(from, from + length);
}

// Hands a translated or untouched event on to whoever would have had it without this file's
// handler.
void Forward(QAccessibleEvent* event) {
  if (previousHandler != nullptr) {
    previousHandler(event);
    return;
  }
  // With no handler in the way, Qt hands the event to the platform's screen-reader bridge.
  QAccessible::installUpdateHandler(nullptr);
  QAccessible::updateAccessibility(event);
  QAccessible::installUpdateHandler(&TranslateForScreenReaders);
}

// Qt reports the box's changes, caret and selection in document positions, with soft breaks
// in the text; screen readers get them in record offsets, and nothing for a change that only
// moved soft breaks. Qt reports a change before the box has seen it, so the box's soft
// breaks are still those from before it.
void TranslateForScreenReaders(QAccessibleEvent* event) {
  auto* box = qobject_cast<ResultsBox*>(event->object());
  // Events of other objects pass through unchanged.
  if (box == nullptr) {
    Forward(event);
    return;
  }
  const SoftBreakMap& map = box->SoftBreaks();
  const QTextDocument& document = *box->document();
  switch (event->type()) {
    case QAccessible::TextInserted: {
      const auto* change = static_cast<QAccessibleTextInsertEvent*>(event);
      const int from = change->changePosition();
      // The inserted text is read back from the document without soft breaks; an insertion of
      // nothing but soft breaks comes out empty and is not reported.
      const QString added = RecordText(document, from, from + static_cast<int>(change->textInserted().size()));
      if (added.isEmpty()) return;
      QAccessibleTextInsertEvent translated(box, map.ToRecord(from), added);
      Forward(&translated);
      return;
    }
    case QAccessible::TextRemoved: {
      const auto* change = static_cast<QAccessibleTextRemoveEvent*>(event);
      const int from = change->changePosition();
      // The removed text is gone from the document, so only its length is derived, with the soft
      // breaks it held counted by the map from before the change.
      const int removed = RecordLength(map, from, change->textRemoved().size());
      if (removed == 0) return;
      // The removal is sent as that many spaces, since only its length is known.
      QAccessibleTextRemoveEvent translated(box, map.ToRecord(from), QString(removed, u' '));
      Forward(&translated);
      return;
    }
    case QAccessible::TextUpdated: {
      const auto* change = static_cast<QAccessibleTextUpdateEvent*>(event);
      const int from = change->changePosition();
      const int removed = RecordLength(map, from, change->textRemoved().size());
      const QString added = RecordText(document, from, from + static_cast<int>(change->textInserted().size()));
      // An update that only moved soft breaks changes nothing in the record and is dropped.
      if (removed == 0 && added.isEmpty()) return;
      QAccessibleTextUpdateEvent translated(box, map.ToRecord(from), QString(removed, u' '), added);
      Forward(&translated);
      return;
    }
    case QAccessible::TextCaretMoved: {
      const auto* caret = static_cast<QAccessibleTextCursorEvent*>(event);
      QAccessibleTextCursorEvent translated(box, map.ToRecord(caret->cursorPosition()));
      Forward(&translated);
      return;
    }
    case QAccessible::TextSelectionChanged: {
      const auto* selection = static_cast<QAccessibleTextSelectionEvent*>(event);
      QAccessibleTextSelectionEvent translated(box, map.ToRecord(selection->selectionStart()),
                                               map.ToRecord(selection->selectionEnd()));
      // The cursor position needs its own translation, because it may be either end of the
      // selection.
      translated.setCursorPosition(map.ToRecord(selection->cursorPosition()));
      Forward(&translated);
      return;
    }
    default:
      // Events of other kinds need no offsets changed.
      Forward(event);
  }
}

}  // namespace

void InstallResultsBoxAccessible() {
  static std::once_flag installed;
  // The factory and the handler go in once, and the handler installed before ours is kept so that
  // Forward can chain to it.
  std::call_once(installed, [] {
    QAccessible::installFactory(&Factory);
    previousHandler = QAccessible::installUpdateHandler(&TranslateForScreenReaders);
  });
}

}  // namespace tavrilo::ui
