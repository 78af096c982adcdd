#include "ui/results_box/soft_breaks.h"

#include <algorithm>

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include "ui/results_box/results_layout.h"

namespace tavrilo::ui {

namespace {

constexpr int kSoftBreakProperty = QTextFormat::UserProperty + 0x7A;

// Lays block out unless it already is, and is known to be up to date.
void EnsureLaidOut(ResultsLayout& layout, const QTextBlock& block, bool current) {
  if (!current || block.layout()->lineCount() == 0) layout.LayOut(block);
}

}  // namespace

bool AfterSoftBreak(const QTextBlock& block) {
  return block.isValid() && block.blockNumber() > 0 && block.blockFormat().boolProperty(kSoftBreakProperty);
}

QTextBlockFormat WithSoftBreak(QTextBlockFormat format, bool soft) {
  if (soft) {
    format.setProperty(kSoftBreakProperty, true);
  } else {
    format.clearProperty(kSoftBreakProperty);
  }
  return format;
}

QString RecordText(const QTextDocument& document, int from, int to) {
  QString text;
  for (QTextBlock block = document.findBlock(from); block.isValid() && block.position() < to; block = block.next()) {
    const int start = block.position();
    const QString content = block.text();
    const auto first = static_cast<qsizetype>(std::max(from, start) - start);
    const auto last = std::min<qsizetype>(to - start, content.size());
    if (last > first) text += QStringView(content).mid(first, last - first);
    const int separator = start + static_cast<int>(content.size());
    if (separator >= from && separator < to && block.next().isValid() && !AfterSoftBreak(block.next())) {
      text += u'\n';
    }
  }
  return WithPlainLineBreaks(std::move(text));
}

QString WithPlainLineBreaks(QString text) {
  const QStringView view(text);  // reads without the checks for sharing that writing needs
  qsizetype i = 0;
  while (i < view.size() && (view[i] == u'\n' || LineBreakAt(view, i) == 0)) ++i;
  if (i == view.size()) return text;  // the common case: nothing to replace, nothing copied
  QString plain = text.first(i);
  plain.reserve(text.size());
  while (i < view.size()) {
    const qsizetype length = LineBreakAt(view, i);
    plain += length == 0 ? view[i] : QChar(u'\n');
    i += length == 0 ? 1 : length;
  }
  return plain;
}

void SoftBreakMap::Rebuild(const QTextDocument& document) {
  separators_.clear();
  for (QTextBlock block = document.firstBlock().next(); block.isValid(); block = block.next()) {
    if (AfterSoftBreak(block)) separators_.push_back(block.position() - 1);
  }
  Index(0);
}

void SoftBreakMap::Update(const QTextDocument& document, int from, int charsRemoved, int charsAdded) {
  // The separator just before from goes with the block that starts at from, whose format
  // may be what changed.
  const int low = from - 1;
  const auto first = std::lower_bound(separators_.begin(), separators_.end(), low);
  const auto last = std::lower_bound(first, separators_.end(), from + charsRemoved);
  for (auto moved = last; moved != separators_.end(); ++moved) *moved += charsAdded - charsRemoved;
  std::vector<int> found;
  for (QTextBlock block = document.findBlock(std::max(low, 0)); block.isValid() && block.position() - 1 < from + charsAdded;
       block = block.next()) {
    if (block.position() - 1 >= low && AfterSoftBreak(block)) found.push_back(block.position() - 1);
  }
  const auto index = static_cast<std::size_t>(first - separators_.begin());
  separators_.insert(separators_.erase(first, last), found.begin(), found.end());
  Index(index);
}

void SoftBreakMap::Index(std::size_t from) {
  recordAt_.resize(separators_.size());
  for (std::size_t i = from; i < separators_.size(); ++i) recordAt_[i] = separators_[i] - static_cast<int>(i);
}

int SoftBreakMap::ToRecord(int position) const {
  const auto before = std::lower_bound(separators_.begin(), separators_.end(), position) - separators_.begin();
  return position - static_cast<int>(before);
}

int SoftBreakMap::ToDocument(int recordPosition) const {
  const auto before = std::upper_bound(recordAt_.begin(), recordAt_.end(), recordPosition) - recordAt_.begin();
  return recordPosition + static_cast<int>(before);
}

int SoftBreakMap::CountIn(int from, int to) const {
  if (to <= from) return 0;
  return static_cast<int>(std::lower_bound(separators_.begin(), separators_.end(), to) -
                          std::lower_bound(separators_.begin(), separators_.end(), from));
}

void ReshapeBlocks(ResultsLayout& layout, int from, int to, int lines, bool userEdit) {
  QTextDocument& document = *layout.document();
  const int end = document.characterCount() - 1;
  QTextBlock first = document.findBlock(std::clamp(from, 0, end));
  QTextBlock last = document.findBlock(std::clamp(to, 0, end));
  if (!first.isValid() || !last.isValid()) return;
  if (userEdit) {
    if (AfterSoftBreak(first)) first = first.previous();
    if (AfterSoftBreak(last.next())) last = last.next();
  }
  const int firstStart = first.position();
  // Counted from the end, which the joins and splits inside the range leave where it is.
  const int afterLast = document.characterCount() - (last.position() + last.length());
  QTextCursor cursor(&document);
  // Inside the edit that the changes join, Qt holds back the layouts' updates.
  bool joined = false;
  const auto change = [&] {
    if (userEdit && !joined) cursor.joinPreviousEditBlock();
    joined = userEdit;
  };

  if (userEdit) {
    // From the first block on: taking a soft break out changes where the lines of the joined
    // block end, and so whether the next soft break, also one past the range, still stands
    // where a line starts.
    bool tookOut = false;
    for (QTextBlock block = first.next(); block.isValid();) {
      if (document.characterCount() - block.position() <= afterLast && !tookOut) break;
      const QTextBlock previous = block.previous();
      tookOut = false;
      if (AfterSoftBreak(block)) {
        EnsureLaidOut(layout, previous, !joined);
        EnsureLaidOut(layout, block, !joined);
        if (!layout.LineStartsBetween(previous, block)) {
          change();
          // The joined block keeps the format of the first, which Qt does not do when that
          // one is empty.
          const QTextBlockFormat format = previous.blockFormat();
          cursor.setPosition(block.position() - 1);
          cursor.deleteChar();
          if (cursor.blockFormat() != format) cursor.setBlockFormat(format);
          tookOut = true;
          block = cursor.block().next();
          continue;
        }
      }
      block = block.next();
    }
  }

  std::vector<int> starts;
  for (QTextBlock block = document.findBlock(firstStart); block.isValid(); block = block.next()) {
    starts.push_back(block.position());
    if (document.characterCount() - (block.position() + block.length()) <= afterLast) break;
  }
  // From the last block back, so that each split leaves the blocks before it where they are.
  for (auto start = starts.rbegin(); start != starts.rend(); ++start) {
    const QTextBlock block = document.findBlock(*start);
    EnsureLaidOut(layout, block, !joined);
    const QTextLayout* blockLines = block.layout();
    const int count = blockLines->lineCount();
    // Text being composed by an input method is counted in the lines but not in the block.
    if (count < 2 * lines || !blockLines->preeditAreaText().isEmpty()) continue;
    std::vector<int> breaks;
    for (int line = lines; count - line >= lines; line += lines) {
      breaks.push_back(block.position() + blockLines->lineAt(line).textStart());
    }
    const QTextBlockFormat soft = WithSoftBreak(block.blockFormat(), true);
    const QTextCharFormat characters = block.charFormat();
    change();
    for (auto at = breaks.rbegin(); at != breaks.rend(); ++at) {
      cursor.setPosition(*at);
      cursor.insertBlock(soft, characters);
    }
  }
  if (joined) cursor.endEditBlock();
  // Splits only cleared the layouts; the line counts must be right before anyone scrolls.
  for (QTextBlock block = document.findBlock(firstStart); block.isValid(); block = block.next()) {
    EnsureLaidOut(layout, block, true);
    if (document.characterCount() - (block.position() + block.length()) <= afterLast) break;
  }
}

}  // namespace tavrilo::ui
