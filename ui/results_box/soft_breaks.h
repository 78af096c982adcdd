#pragma once

#include <vector>

#include <QString>
#include <QTextBlockFormat>

#include "ui/results_box/line_breaks.h"

class QTextBlock;
class QTextDocument;

namespace tavrilo::ui {

class ResultsLayout;

// A long paragraph of the results box is kept as several blocks of its document, joined by
// soft breaks: block separators placed only where a line starts anyway (the box's invariants,
// in results_box.h), so that the screen shows nothing of them. Qt lays a changed block out again whole, and blocks of a few lines
// keep a draw into a full box about as cheap as one into an empty box. A soft break is no
// part of the record: the box's bytes, the clipboard, drags and the screen reader leave it out.

// Whether block begins after a soft break. The first block never does.
bool AfterSoftBreak(const QTextBlock& block);
// format, marked as beginning after a soft break or not.
QTextBlockFormat WithSoftBreak(QTextBlockFormat format, bool soft);

// The record's text at document positions [from, to): soft breaks left out, every other
// line or paragraph separator as "\n".
QString RecordText(const QTextDocument& document, int from, int to);

// Where a document's soft breaks stand, for mapping positions between document and record.
class SoftBreakMap {
 public:
  void Rebuild(const QTextDocument& document);
  // Follows a change the document reported (QTextDocument::contentsChange), looking only at
  // the blocks it touched.
  void Update(const QTextDocument& document, int from, int charsRemoved, int charsAdded);
  // Soft breaks before position do not count.
  int ToRecord(int position) const;
  // At a soft break, the position after it: the start of the next line, as in a wrapped line.
  int ToDocument(int recordPosition) const;
  // The soft breaks at document positions [from, to).
  int CountIn(int from, int to) const;

  bool operator==(const SoftBreakMap& other) const = default;

 private:
  std::vector<int> separators_;  // document positions, ascending
  std::vector<int> recordAt_;    // the record position of each

  void Index(std::size_t from);  // recomputes recordAt_ from that separator on
};

// Splits each block of layout's document that holds positions [from, to] and has 2 × lines
// lines or more into blocks of lines lines, the last keeping between lines and 2 × lines − 1,
// and lays out what it changes. With userEdit, the changes are the user's last edit's own
// (undo and redo take them along), and soft breaks next to those blocks that no longer
// stand where a line would start are taken out first.
void ReshapeBlocks(ResultsLayout& layout, int from, int to, int lines, bool userEdit);

}  // namespace tavrilo::ui
