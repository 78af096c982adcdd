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

  int blockCount_ = 0;  // the block count the base layout last saw
};

}  // namespace tavrilo::ui
