#pragma once

#include <QPlainTextDocumentLayout>
#include <QString>
#include <QTextOption>

class QTextBlock;
class QTextDocument;

namespace tavrilo::ui {

// The layout of the results box. A record is one long paragraph such as "7/23/5/", which
// Qt's own word wrap treats as a single word: it breaks it anywhere, inside numbers, and
// its search for a break point takes time quadratic in the paragraph's length. This layout
// fills each line as far as the width allows and then moves the end of the line back to
// the last place where a break is allowed: after a "/", after spaces, or where the Unicode
// line-breaking rules allow one (around Chinese characters, ...), never inside a character.
// Only an item wider than the whole line is broken inside. A changed paragraph is laid out
// once, in linear time.
//
// It takes over one path of QPlainTextDocumentLayout: a change inside one block, with the
// block count unchanged, which the base class lays out at once with its own line breaks;
// every other change the base class only clears, and blockBoundingRect lays out here. Tests
// (tests/ui/results_layout_test.cpp) hold Qt to both.
class ResultsLayout : public QPlainTextDocumentLayout {
  Q_OBJECT

 public:
  explicit ResultsLayout(QTextDocument* document);

  QRectF blockBoundingRect(const QTextBlock& block) const override;
  // Lays block out from its text as it is now, also inside an edit block, where Qt holds
  // back the layout's own updates until the edit ends.
  void LayOut(const QTextBlock& block);
  // Whether a line would start where after begins if it followed before in one paragraph,
  // both laid out.
  bool LineStartsBetween(const QTextBlock& before, const QTextBlock& after) const;
  void documentChanged(int from, int charsRemoved, int charsAdded) override;
  // The width lines are filled to.
  qreal LineWidth() const;

 private:
  // The option every line is laid out with, and whether lines wrap.
  QTextOption LineOption(bool* wrap) const;

  // Tells of a new document size, unless a handler of that signal is what laid a block out.
  void SizeChanged();

  int blockCount_ = 0;        // the block count the base layout last saw
  bool tellingSize_ = false;  // inside SizeChanged's signal
};

}  // namespace tavrilo::ui
