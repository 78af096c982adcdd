#include "ui/results_box/results_layout.h"

#include <algorithm>
#include <climits>
#include <optional>

#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QTextLayout>
#include <QtMath>

namespace tavrilo::ui {

namespace {

// Positions between the two halves of a surrogate pair, before a combining mark or around a
// zero-width joiner lie inside one character as the user sees it.
bool InsideCharacter(const QString& text, qsizetype pos) {
  const QChar next = text[pos];
  return next.isLowSurrogate() || next.isMark() || next.unicode() == 0x200D || text[pos - 1].unicode() == 0x200D;
}

// A space the user typed between items; a no-break space is not one.
bool BreakingSpace(QChar c) { return c == u' ' || c == u'\t' || c.unicode() == 0x3000; }

// Digits, signs and separators: text in which the Unicode rules allow no break at all, so
// only the "/" rule needs looking at.
bool PlainRecordText(const QString& text, qsizetype from, qsizetype end) {
  for (qsizetype i = from; i < end; ++i) {
    const char16_t c = text[i].unicode();
    if (!((c >= u'0' && c <= u'9') || c == u'/' || c == u'-' || c == u'+')) return false;
  }
  return true;
}

// The last position b in (from, end] at which a line may end: after a "/", after spaces, or
// where the Unicode line-breaking rules allow it; from when there is none.
// text[end] must exist: whether a break is allowed depends on the character after it.
qsizetype LastBreak(const QString& text, qsizetype from, qsizetype end) {
  const bool plain = PlainRecordText(text, from, end + 1);
  std::optional<QTextBoundaryFinder> rules;  // built only where the quick rules do not decide
  for (qsizetype b = end; b > from; --b) {
    if (InsideCharacter(text, b)) continue;
    // Qt's rules keep digits joined across spaces, as in "1 000 000"; here a space separates.
    if (text[b - 1] == u'/' || (BreakingSpace(text[b - 1]) && !BreakingSpace(text[b]))) return b;
    if (plain) continue;
    // Between two Chinese characters, as the Unicode rules say, without asking them.
    if (text[b - 1].script() == QChar::Script_Han && text[b].script() == QChar::Script_Han) return b;
    if (!rules) rules.emplace(QTextBoundaryFinder::Line, text.constData() + from, end + 1 - from);
    rules->setPosition(b - from);
    if (rules->isAtBoundary()) return b;
  }
  return from;
}

// Moves the end of a line filled to the width back to the last allowed break. setNumColumns
// counts glyphs, which differ from characters where a pair or a ligature makes one glyph,
// so the count is corrected a few times before the plain fill is kept.
void EndAtBreak(QTextLine& line, const QString& text, qreal width) {
  const qsizetype from = line.textStart();
  const qsizetype end = from + line.textLength();
  if (end >= text.size()) return;
  const qsizetype target = LastBreak(text, from, end);
  if (target == end || target == from) return;
  auto columns = static_cast<int>(target - from);
  for (int attempt = 0; attempt < 4 && columns > 0; ++attempt) {
    line.setNumColumns(columns, width);
    const qsizetype reached = line.textStart() + line.textLength();
    if (reached == target) return;
    columns += static_cast<int>(target - reached);
  }
  line.setLineWidth(width);
}

}  // namespace

ResultsLayout::ResultsLayout(QTextDocument* document) : QPlainTextDocumentLayout(document) {}

QRectF ResultsLayout::blockBoundingRect(const QTextBlock& block) const {
  // The base class would lay the block out itself, with Qt's breaks.
  if (block.isValid() && block.layout()->lineCount() == 0) const_cast<ResultsLayout*>(this)->LayOut(block);
  return QPlainTextDocumentLayout::blockBoundingRect(block);
}

void ResultsLayout::documentChanged(int from, int charsRemoved, int charsAdded) {
  QTextDocument* doc = document();
  const int count = doc->blockCount();
  const QTextBlock first = doc->findBlock(from);
  const QTextBlock last = doc->findBlock(std::max(0, from + charsRemoved + charsAdded - 1));
  // A change inside one paragraph: the one case in which the base class lays the block out
  // at once, with Qt's breaks. Every other change only clears layouts, which
  // blockBoundingRect redoes. The base class tells the block count apart the same way, from
  // the count it saw last, which it and blockCount_ take from the same calls.
  if (first == last && count == blockCount_ && first.isValid() && first.length() > 0) {
    const int lines = first.lineCount();
    LayOut(first);
    if (first.lineCount() == lines) {
      emit updateBlock(first);
    } else {
      emit update(QRectF(0., -doc->documentMargin(), 1000000000., 1000000000.));
    }
    return;
  }
  blockCount_ = count;
  QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
}

QTextOption ResultsLayout::LineOption(bool* wrap) const {
  QTextOption option = document()->defaultTextOption();
  *wrap = option.wrapMode() != QTextOption::NoWrap && option.wrapMode() != QTextOption::ManualWrap;
  // Filling to the width grapheme by grapheme is linear; the break is chosen afterwards.
  if (*wrap) option.setWrapMode(QTextOption::WrapAnywhere);
  // Left to decide, Qt looks for the paragraph's first strong character, and a record of
  // digits and "/" has none: every line would scan the whole paragraph again.
  if (option.textDirection() == Qt::LayoutDirectionAuto) option.setTextDirection(Qt::LeftToRight);
  return option;
}

qreal ResultsLayout::LineWidth() const {
  // The base class keeps the text width to itself; its frame is that wide, or wider only
  // when a single character is wider than the box.
  const qreal textWidth = frameBoundingRect(nullptr).width();
  const qreal width = textWidth > 0 ? textWidth : qreal(INT_MAX);
  return width - 2 * document()->documentMargin();
}

bool ResultsLayout::LineStartsBetween(const QTextBlock& before, const QTextBlock& after) const {
  const QTextLayout* head = before.layout();
  // An empty block shows as a line of its own.
  if (head->lineCount() == 0 || after.length() <= 1) return false;
  const QTextLine last = head->lineAt(head->lineCount() - 1);
  const QString end = before.text().mid(last.textStart());
  // The line that starts with before's last line takes no more than after's first line, and
  // whether it may break depends on the character after the break.
  const QTextLayout* tail = after.layout();
  const qsizetype taken = tail->lineCount() > 0 ? tail->lineAt(0).textLength() + 1 : after.text().size();
  const QString text = end + after.text().left(taken);
  bool wrap = false;
  QTextLayout joined(text, document()->defaultFont());
  joined.setTextOption(LineOption(&wrap));
  joined.beginLayout();
  QTextLine line = joined.createLine();
  const qreal width = LineWidth();
  line.setLineWidth(width);
  if (wrap) EndAtBreak(line, text, width);
  joined.endLayout();
  return line.textLength() == end.size();
}

void ResultsLayout::LayOut(const QTextBlock& block) {
  QTextDocument* doc = document();
  QTextLayout* layout = block.layout();
  bool wrap = false;
  layout->setTextOption(LineOption(&wrap));
  // Keeps the shaped text after the layout: painting, caret moves and hit tests would
  // otherwise analyse the whole paragraph again each time.
  layout->setCacheEnabled(true);

  QString text = block.text();
  if (!layout->preeditAreaText().isEmpty()) text.insert(layout->preeditAreaPosition(), layout->preeditAreaText());

  const qreal margin = doc->documentMargin();
  const qreal width = LineWidth();
  const int linesBefore = doc->lineCount();
  qreal height = 0;
  layout->beginLayout();
  while (true) {
    QTextLine line = layout->createLine();
    if (!line.isValid()) break;
    line.setLeadingIncluded(true);
    line.setLineWidth(width);
    if (wrap) EndAtBreak(line, text, width);
    line.setPosition(QPointF(margin, height));
    height += line.height();
    if (line.leading() < 0) height += qCeil(line.leading());
  }
  layout->endLayout();

  const_cast<QTextBlock&>(block).setLineCount(block.isVisible() ? layout->lineCount() : 0);
  if (doc->lineCount() != linesBefore) SizeChanged();
}

void ResultsLayout::SizeChanged() {
  // QPlainTextEdit's handler lays out blocks as it goes through them and reads the size at its
  // end; told again from inside, it would start over within itself.
  if (tellingSize_) return;
  tellingSize_ = true;
  emit documentSizeChanged(documentSize());
  tellingSize_ = false;
}

}  // namespace tavrilo::ui
