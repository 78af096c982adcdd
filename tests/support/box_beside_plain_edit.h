#pragma once

// A results box beside a plain QPlainTextEdit, both given the same text and the same keys.
// The box keeps a long paragraph as blocks joined by soft breaks; whatever the user does by
// keyboard must change the record, the caret and the selection exactly as the plain edit,
// which holds the paragraph as one block, changes its own. The ui tests and
// `results_box_measure --compare` hold the box to that.

#include <cstdint>
#include <vector>

#include <QKeyCombination>
#include <QPlainTextEdit>
#include <QString>
#include <QStringList>

#include "ui/results_box/results_box.h"

namespace tavrilo::testing {

class BoxBesidePlainEdit {
 public:
  // width: the box's width in pixels; blockLines: the lines a block of a long paragraph holds.
  BoxBesidePlainEdit(int width, int blockLines);

  ui::ResultsBox& Box() { return box_; }
  QPlainTextEdit& Plain() { return plain_; }

  // Presses and releases key in the box, then in the plain edit, each time with the clipboard
  // and the selection (X11's primary selection) as they were before; text is what the
  // keyboard gives with it.
  void Press(QKeyCombination key, const QString& text = QString());
  // After key, an undo or a redo, has taken both from the record before: presses it again
  // in either alone until both have left that record and hold the same one, 16 times at most,
  // and returns how many times. An undo or a redo may take either more steps: the box keeps
  // a change to its soft breaks after a single keystroke as a step of its own, after which
  // Qt merges the next keystroke with nothing, and a plain edit keeps the format reset of an
  // Enter in an empty paragraph as a step that changes no text. Where each puts the caret
  // then is Qt's guess from the steps it keeps: the box's caret and anchor are set to the
  // plain edit's.
  int CatchUp(QKeyCombination key, const QString& before);
  // Ctrl+V with text on the clipboard.
  void Paste(const QString& text);
  // Puts both anchors and carets at record offsets. In the box an offset where blocks join has
  // two places, before the soft break (the end of a line) and after it (the start of the next).
  void Place(int anchor, int position, bool beforeBreak);
  // Handles what the box left for the event loop, as it is between two keys a user presses.
  static void Settle();
  // Appends items to both as a draw does: the box reads its bytes and appends, and neither
  // keeps an undo history. Carets, selections and scroll positions stay.
  void Append(const QString& items);
  // Empties both as 重新开始 does, an edit that undo takes back; an empty record stays as it is.
  void Restart();

  QString BoxRecord() const { return box_.RecordText(); }
  QString PlainRecord() const;
  // The record offsets at which the box's blocks join, ascending.
  std::vector<int> Joins() const;
  // How the box differs from the plain edit in record, caret, selection or what the last
  // key left on the clipboard and in X11's primary selection, or which of its invariants it
  // breaks; empty when neither.
  QString Difference() const;

 private:
  ui::ResultsBox box_;
  QPlainTextEdit plain_;
  QStringList boxClipboards_{QString(), QString()};  // the clipboard's text and the selection's
  QStringList plainClipboards_{QString(), QString()};
};

// Pastes a text drawn from seed into a fresh box and plain edit, then sends them the same
// keys, keys of them drawn from seed too: every editing key whose effect does not depend on
// how lines are laid out (moves, selections and deletions by character and word, to the
// document's ends, typing, line breaks, cut, copy, paste, undo, redo), with the caret often
// put at a join, just before or after one, or with a selection across it. Compares the two
// after every key. Returns an empty string, or the seed, the keys and the first difference.
QString CompareRandomKeys(std::uint64_t seed, int keys);

// The same keys, pastes, undos and redos, interleaved with draws: some append a batch of
// numbers at once, as with the effect off; others, as with the effect on, append one number
// at a time over the next steps, the user's keys landing between two numbers. Now and then
// 重新开始, which a later undo may take back. Compares the box with the plain edit, the
// record's model, after every step, and checks the box's invariants. Returns an empty
// string, or the seed, the steps and the first difference.
QString MixedWorkload(std::uint64_t seed, int steps);

}  // namespace tavrilo::testing
