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

#include "ui/results_box/soft_breaks.h"

namespace tavrilo::ui {

class ResultsLayout;

// The results box: a multi-line edit that holds the record of drawn numbers. Its content
// crosses to the engine as GB18030 bytes and is limited to MaxBytes() of them: a keystroke,
// paste, drop or input-method commit that would go beyond is refused whole, with a beep.
// Lines break between items (see ResultsLayout), and a long paragraph is held as blocks of
// a few lines (see SoftBreakMap); positions in the record differ from the document's by the
// soft breaks before them. Every kind of line break (see line_breaks.h) enters the record as
// one "\n".
//
// What keeps the box exact, between any two events the box handles:
//  1. The record is the document's text without its soft breaks, every other block boundary
//     and line separator read as "\n".
//  2. A soft break stands only where a line starts anyway: joined into one block, the text on
//     either side of it would break into lines at that very place, at the box's present width
//     and font. A user's edit may leave a soft break elsewhere until the reshape it queues
//     has run (the next time the event loop turns), and a change of width or font until the
//     placement it queues has run. Where that reshape is an undo step of its own (after a
//     single keystroke, which Qt keeps as a command that nothing joins), an undo or a redo
//     that stops between the two is carried on over the reshape: at once when made by key,
//     else when the event loop next turns. Placing the breaks again must neither add an undo step
//     nor drop what can be redone: where there is an undo history when the width or the font
//     changes, or an undo or a redo goes back past such a change, the breaks are placed again
//     with the next edit or write after which nothing can be redone.
//  3. The soft-break map kept change by change (SoftBreaks) equals one counted afresh.
//  4. The bytes kept from the last reading (Bytes), when there are any, are the record's
//     GB18030 encoding.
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

#ifdef TAVRILO_CHECK_INVARIANTS
  // Checks the invariants above, laying out blocks that are not laid out; the first one
  // broken, in words, or an empty string. About as costly as reading the record's bytes and
  // laying out two lines around each soft break. Test and measuring builds only.
  QString CheckInvariants() const;
#endif

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void insertFromMimeData(const QMimeData* source) override;
  void dropEvent(QDropEvent* event) override;
  QMimeData* createMimeDataFromSelection() const override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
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
  // After an undo or a redo that left a soft break where no line starts, in the range it
  // changed: takes the reshape step next to it in the same direction too.
  void FinishHistoryStep();
  // Whether a soft break in the blocks holding document positions [from, to], or just after
  // them, stands where no line starts; lays out the blocks it looks at.
  bool BreakOutOfPlace(int from, int to) const;
  // What the places of the soft breaks depend on: the width lines are laid out to, the font
  // and the screen's pixel ratio and resolution.
  QString PlacementKey() const;
  // Queues OnPlacementDue once, after an event that may have changed what PlacementKey says.
  void QueuePlacement();
  // Where PlacementKey changed since the soft breaks were placed, places them again, or, where
  // there is an undo history, leaves them stale for the next edit or write.
  void OnPlacementDue();
  // Places the soft breaks again over the whole document, as part of the edit or write under
  // way; not while something can be redone, which any edit would drop.
  void PlaceBreaksAgain();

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
  bool historyStepQueued_ = false;  // an undo or a redo may need FinishHistoryStep
  bool historyUndo_ = false;        // that it was an undo
  bool finishingStep_ = false;      // inside FinishHistoryStep
  int historyFrom_ = 0;             // the document range it changed
  int historyTo_ = 0;
  bool placementQueued_ = false;
  bool placementStale_ = false;  // soft breaks may stand where no line starts at this width
  // The undo history holds steps whose soft breaks were placed at another width or font, as
  // happens after a change of either while there is history: an undo or a redo over them
  // makes the breaks stale.
  bool historySpansPlacements_ = false;
  QString placedFor_;  // the PlacementKey the soft breaks were last placed for
  QElapsedTimer sinceDoubleClick_;  // a press soon after a double-click is a triple-click
  QPointF doubleClickAt_;
};

}  // namespace tavrilo::ui
