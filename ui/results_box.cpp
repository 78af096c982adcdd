#include "ui/results_box.h"

#include <algorithm>

#include <QApplication>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

#include "engine/draw_record.h"
#include "ui/gb18030.h"
#include "ui/results_layout.h"

namespace tavrilo::ui {

namespace {

// The document's own separators read as "\n"; unlike toPlainText, a no-break space stays
// what the user typed.
QString WithPlainLineBreaks(QString text) {
  for (QChar& c : text) {
    const char16_t u = c.unicode();
    if (u == QChar::ParagraphSeparator || u == QChar::LineSeparator || u == 0xFDD0 || u == 0xFDD1) c = u'\n';
  }
  return text;
}

std::size_t ByteSize(const QString& text) { return ToGb18030(WithPlainLineBreaks(text)).size(); }

// Removed text the document may hold on to before it is rebuilt, in characters: above a full
// record's worth, so that a rebuild is rare and costs about what one full layout costs.
constexpr qsizetype kWasteAllowance = qsizetype{128} * 1024;

}  // namespace

ResultsBox::ResultsBox(QWidget* parent) : QPlainTextEdit(parent), maxBytes_(kRecordLimitBytes) {
  auto* doc = new QTextDocument(this);
  doc->setDocumentLayout(new ResultsLayout(doc));
  setDocument(doc);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setTabChangesFocus(true);
  SkipShaping();
  connect(doc, &QTextDocument::contentsChanged, this, [this] { bytes_.reset(); });
  connect(doc, &QTextDocument::contentsChange, this,
          [this](int, int charsRemoved, int) { removedChars_ += charsRemoved; });
}

const std::string& ResultsBox::Bytes() const {
  if (!bytes_) bytes_ = ToGb18030(WithPlainLineBreaks(document()->toRawText()));
  return *bytes_;
}

void ResultsBox::WriteBytes(std::string_view bytes) {
  const std::string& current = Bytes();
  if (bytes.starts_with(current)) {
    const std::string_view tail = bytes.substr(current.size());
    if (tail.empty()) return;
    const QString text = FromGb18030(tail);
    // Taken before the insertion, which drops the cache that current refers to. A "\r"
    // becomes a line break in the document, and a high surrogate left unpaired at the end
    // (which current leaves out) takes a byte once text follows it, so such an append is
    // read back afresh instead.
    std::optional<std::string> extended;
    const int last = document()->characterCount() - 2;  // before the final paragraph separator
    const bool endsInHalfCharacter = last >= 0 && document()->characterAt(last).isHighSurrogate();
    if (tail.find('\r') == std::string_view::npos && !endsInHalfCharacter) {
      extended = current + ToGb18030(WithPlainLineBreaks(text));
    }
    InsertText(text, false);
    bytes_ = std::move(extended);
    document()->clearUndoRedoStacks();
  } else if (bytes.empty()) {
    // Emptying is the one write the user can take back (Ctrl+Z after 重新开始).
    document()->clearUndoRedoStacks();
    InsertText(QString(), true);
    return;
  } else {
    InsertText(FromGb18030(bytes), true);
    document()->clearUndoRedoStacks();
  }
  CompactIfWasteful();
}

template <typename Edit>
void ResultsBox::KeepingView(Edit edit) {
  const QTextCursor user = textCursor();
  const int anchor = user.anchor();
  const int position = user.position();
  const int horizontal = horizontalScrollBar()->value();
  const int vertical = verticalScrollBar()->value();

  edit();

  // Inserting at the caret drags it along, and replacing everything collapses it.
  const int last = std::max(0, document()->characterCount() - 1);
  QTextCursor restored(document());
  restored.setPosition(std::min(anchor, last));
  restored.setPosition(std::min(position, last), QTextCursor::KeepAnchor);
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
    edit.insertText(text);
  });
}

void ResultsBox::CompactIfWasteful() {
  if (removedChars_ <= std::max<qsizetype>(kWasteAllowance, document()->characterCount())) return;
  // setPlainText starts the document afresh with only the text it holds now.
  KeepingView([this] { document()->setPlainText(document()->toRawText()); });
  removedChars_ = 0;
}

bool ResultsBox::Fits(const QString& text, std::size_t freed) const {
  const std::size_t selected = ByteSize(textCursor().selectedText()) + freed;
  const std::size_t kept = Bytes().size() - std::min(selected, Bytes().size());
  return kept <= maxBytes_ && ByteSize(text) <= maxBytes_ - kept;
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
  QString typed;
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    typed = QStringLiteral("\n");
  } else if (!event->text().isEmpty() && event->text().front().isPrint()) {
    typed = event->text();
  }
  if (!typed.isEmpty() && !Fits(typed)) {
    Beep();
    event->accept();
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

void ResultsBox::inputMethodEvent(QInputMethodEvent* event) {
  const QString commit = event->commitString();
  if (commit.isEmpty() || Fits(commit)) {
    QPlainTextEdit::inputMethodEvent(event);
    return;
  }
  Beep();
  // Ends the composition with nothing committed.
  QInputMethodEvent nothing(QString(), {});
  QPlainTextEdit::inputMethodEvent(&nothing);
  event->accept();
}

void ResultsBox::insertFromMimeData(const QMimeData* source) {
  if (source == nullptr || !source->hasText()) return;
  const QString text = source->text();
  if (text.isEmpty()) return;
  if (!Fits(text)) {
    Beep();
    return;
  }
  QMimeData plain;
  plain.setText(text);
  QPlainTextEdit::insertFromMimeData(&plain);
}

void ResultsBox::dropEvent(QDropEvent* event) {
  const QMimeData* dropped = event->mimeData();
  if (dropped != nullptr && dropped->hasText()) {
    // Text moved within the box leaves its old place first.
    const bool fromHere = event->source() == this || event->source() == viewport();
    const bool moveHere = fromHere && event->dropAction() == Qt::MoveAction;
    const std::size_t freed = moveHere ? ByteSize(textCursor().selectedText()) : 0;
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
