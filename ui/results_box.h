#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPointF>
#include <QString>
#include <QTextDocument>

#include "ui/soft_breaks.h"

namespace tavrilo::ui {

class ResultsLayout;

// The results box: a multi-line edit that holds the record of drawn numbers. Its content
// crosses to the engine as GB18030 bytes and is limited to MaxBytes() of them: a keystroke,
// paste, drop or input-method commit that would go beyond is refused whole, with a beep.
// Lines break between items (see ResultsLayout), and a long paragraph is held as blocks of
// a few lines (see SoftBreakMap); positions in the record differ from the document's by the
// soft breaks before them.
class ResultsBox : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit ResultsBox(QWidget* parent = nullptr);

  // The content as GB18030 bytes, every line break as "\n".
  const std::string& Bytes() const;
  // Makes bytes the content. When bytes extends the current content only the new tail is
  // inserted, so what is already there is never re-encoded; otherwise the whole text is
  // replaced. Either way the caret, the selection and the scroll position stay where they
  // were as far as the new text allows. A write that empties the box (a restart) is one
  // undoable edit, and the only one; every other write clears the undo history. A write that
  // empties the box makes alongside part of that edit, undone and redone with it; any other
  // write, including one that finds the box empty already, drops it.
  void WriteBytes(std::string_view bytes, std::unique_ptr<QAbstractUndoItem> alongside = nullptr);
  // Adds bytes at the end, as a draw appends its items, without encoding what is already
  // there again. The caret, the selection and the scroll position stay; the undo history is
  // cleared.
  void AppendBytes(std::string_view bytes);

  std::size_t MaxBytes() const { return maxBytes_; }
  void SetMaxBytes(std::size_t maxBytes) { maxBytes_ = maxBytes; }
  // How many lines a block of a long paragraph holds, at least; tests make it small.
  void SetBlockLines(int lines) { blockLines_ = lines; }

  // The record's text: the document's without its soft breaks.
  QString RecordText() const;
  QString SelectedRecordText() const;
  // The soft breaks as of the last change the box has seen. While Qt reports a change to
  // screen readers, before the box has seen it, they are still those from before it.
  const SoftBreakMap& SoftBreaks() const { return breaks_; }
  // Puts text in place of the selection as the user's own edit, every line break in it a
  // real one. False, with a beep, when it does not fit.
  bool InsertTyped(const QString& text);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void insertFromMimeData(const QMimeData* source) override;
  void dropEvent(QDropEvent* event) override;
  QMimeData* createMimeDataFromSelection() const override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;
  // Signals input that was refused for want of room; QApplication::beep.
  virtual void Beep();

 private:
  // Makes the document's font, whatever the box's font is, ask for no OpenType shaping.
  void SkipShaping();
  // Whether text fits in place of the selection, when freed more bytes leave the box too.
  bool Fits(const QString& text, std::size_t freed = 0) const;
  // Runs edit, then puts the caret, the selection and the scroll position back.
  template <typename Edit>
  void KeepingView(Edit edit);
  ResultsLayout& Layout() const;
  void InsertText(const QString& text, bool replaceAll);
  // Rebuilds the document from its own text once edits have left enough removed text
  // behind: the document keeps every character ever inserted until then.
  void CompactIfWasteful();
  // Carries out a key that moves, selects or deletes by word, or deletes to the end of the
  // paragraph, over the caret's whole paragraph as a plain edit does, soft breaks and all.
  // False for other keys, and where Qt's own handling is already right.
  bool KeyOnParagraph(const QKeyEvent* event);
  // Whether Shift and an arrow key, event, would take the caret back to the anchor's record
  // position over a soft break, which the box's moves by a character cross in two steps.
  bool SelectsBackToAnchor(const QKeyEvent* event) const;
  // After a user's edit that begins at document position from, where a block begins: gives
  // that block back the kind of break before it, which the edit left where it was. Qt drops
  // a block that a removal empties together with its end and keeps the next block's format,
  // and with it whether that block began after a soft break.
  void KeepBreakBefore(int from);
  // Reshapes the blocks that the user's last edit touched, as part of that same edit, so
  // that undo and redo go back to blocks that were whole.
  void ReshapeAfterEdit();
  // Runs a reshape that the user's last edit queued, before a program write lands.
  void ReshapeBeforeWrite();

  mutable std::optional<std::string> bytes_;  // cleared whenever the document changes
  std::size_t maxBytes_;
  qsizetype removedChars_ = 0;  // characters removed since the document was last rebuilt
  SoftBreakMap breaks_;
  int blockLines_;
  bool programEdit_ = false;  // inside WriteBytes or ReshapeAfterEdit
  bool userEdited_ = false;   // the user added an edit since the last reshape
  bool commandAdded_ = false;  // an undo command was added since the document last reported a change
  int undoSteps_ = 0;           // the document's undo steps when it last reported a change
  bool reshapeQueued_ = false;
  int changedFrom_ = -1;  // the document range changed since the last reshape
  int changedTo_ = -1;
  QElapsedTimer sinceDoubleClick_;  // a press soon after a double-click is a triple-click
  QPointF doubleClickAt_;
};

}  // namespace tavrilo::ui
