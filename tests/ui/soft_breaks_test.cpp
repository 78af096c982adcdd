// The soft breaks on documents of their own: the map between document and record positions
// and how it follows changes, the record's text over a range, what counts as a line break,
// and long paragraphs cut into blocks of a few lines.
#include <QFontMetricsF>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <vector>

#include "ui/results_box/line_breaks.h"
#include "ui/results_box/results_layout.h"
#include "ui/results_box/soft_breaks.h"

using namespace tavrilo::ui;

namespace {

// Makes shape the document's content: "|" a soft break, "\n" a paragraph's end.
void Build(QTextDocument& document, const QString& shape) {
  document.clear();
  QTextCursor cursor(&document);
  for (const QChar c : shape) {
    if (c == u'|' || c == u'\n') {
      cursor.insertBlock(WithSoftBreak(cursor.blockFormat(), c == u'|'));
    } else {
      cursor.insertText(QString(c));
    }
  }
}

// The document positions of the soft breaks in shape.
std::vector<int> SoftBreaksIn(const QString& shape) {
  std::vector<int> at;
  for (int i = 0; i < shape.size(); ++i) {
    if (shape[i] == u'|') at.push_back(i);
  }
  return at;
}

}  // namespace

class SoftBreaksTest : public QObject {
  Q_OBJECT

 private slots:
  void MapCountsTheSoftBreaksBefore_data();
  void MapCountsTheSoftBreaksBefore();
  void MapFollowsChanges_data();
  void MapFollowsChanges();
  void RecordTextLeavesSoftBreaksOut_data();
  void RecordTextLeavesSoftBreaksOut();
  void EveryLineBreakReadsAsOne_data();
  void EveryLineBreakReadsAsOne();
  void LongParagraphsBecomeBlocksOfAFewLines_data();
  void LongParagraphsBecomeBlocksOfAFewLines();
};

void SoftBreaksTest::MapCountsTheSoftBreaksBefore_data() {
  QTest::addColumn<QString>("shape");
  QTest::newRow("no soft break") << "12/3\n4/";
  QTest::newRow("one soft break") << "12/|34/";
  QTest::newRow("soft breaks in a row") << "1|2|3|4";
  QTest::newRow("after a paragraph's end") << "12/\n|3/|4/";
  QTest::newRow("at the end") << "12/34/|";
}

// Every document position maps to the record with the soft breaks before it left out, and
// every record position back to the position after any soft break there, as a wrapped line's
// start would be.
void SoftBreaksTest::MapCountsTheSoftBreaksBefore() {
  QFETCH(QString, shape);
  QTextDocument document;
  Build(document, shape);
  SoftBreakMap map;
  map.Rebuild(document);
  const std::vector<int> soft = SoftBreaksIn(shape);
  int before = 0;
  for (int position = 0; position <= shape.size(); ++position) {
    QCOMPARE(map.ToRecord(position), position - before);
    QCOMPARE(map.CountIn(0, position), before);
    if (std::find(soft.begin(), soft.end(), position) != soft.end()) ++before;
  }
  for (int record = 0; record <= shape.size() - static_cast<int>(soft.size()); ++record) {
    const int position = map.ToDocument(record);
    QCOMPARE(map.ToRecord(position), record);
    const bool afterASoftBreak = position > 0 && shape[position - 1] == u'|';
    QVERIFY(position == shape.size() || shape[position] != u'|' || afterASoftBreak);
  }
}

void SoftBreaksTest::MapFollowsChanges_data() {
  QTest::addColumn<QString>("shape");
  QTest::addColumn<int>("from");
  QTest::addColumn<int>("removed");
  QTest::addColumn<QString>("added");  // "|" a soft break, "\n" a paragraph's end
  QTest::newRow("text before a soft break") << "12/|34/|5/" << 1 << 0 << "9";
  QTest::newRow("a soft break removed") << "12/|34/|5/" << 3 << 1 << "";
  QTest::newRow("across two soft breaks") << "12/|34/|5/" << 2 << 6 << "7";
  QTest::newRow("soft breaks added") << "12/34/" << 3 << 0 << "|5/|";
  QTest::newRow("a paragraph's end where a soft break was") << "12/|34/" << 3 << 1 << "\n";
  QTest::newRow("the first block removed") << "12/|34/|5/" << 0 << 4 << "";
}

// Kept change by change, the map equals one counted afresh.
void SoftBreaksTest::MapFollowsChanges() {
  QFETCH(QString, shape);
  QFETCH(int, from);
  QFETCH(int, removed);
  QFETCH(QString, added);
  QTextDocument document;
  // A document without a layout reports no changes.
  document.setDocumentLayout(new QPlainTextDocumentLayout(&document));
  Build(document, shape);
  SoftBreakMap kept;
  kept.Rebuild(document);
  QObject::connect(&document, &QTextDocument::contentsChange, [&](int at, int charsRemoved, int charsAdded) {
    kept.Update(document, at, charsRemoved, charsAdded);
  });
  QTextCursor cursor(&document);
  cursor.beginEditBlock();
  cursor.setPosition(from);
  cursor.setPosition(from + removed, QTextCursor::KeepAnchor);
  cursor.removeSelectedText();
  for (const QChar c : added) {
    if (c == u'|' || c == u'\n') {
      cursor.insertBlock(WithSoftBreak(cursor.blockFormat(), c == u'|'));
    } else {
      cursor.insertText(QString(c));
    }
  }
  // A removal leaves the next block's format; the block after the change keeps its own kind.
  if (removed > 0 && added.isEmpty() && cursor.block().blockNumber() > 0) {
    const bool soft = shape[from + removed - 1] == u'|' ? false : AfterSoftBreak(cursor.block());
    cursor.setBlockFormat(WithSoftBreak(cursor.blockFormat(), soft));
  }
  cursor.endEditBlock();
  SoftBreakMap counted;
  counted.Rebuild(document);
  QVERIFY(kept == counted);
}

void SoftBreaksTest::RecordTextLeavesSoftBreaksOut_data() {
  QTest::addColumn<QString>("shape");
  QTest::addColumn<int>("from");  // document positions
  QTest::addColumn<int>("to");
  QTest::addColumn<QString>("text");
  QTest::newRow("the whole record") << "12/|34/\n5/|6" << 0 << 12 << "12/34/\n5/6";
  QTest::newRow("from a soft break on") << "12/|34/" << 3 << 7 << "34/";
  QTest::newRow("up to a soft break") << "12/|34/" << 0 << 3 << "12/";
  QTest::newRow("over a paragraph's end") << "1/\n2/" << 1 << 4 << "/\n2";
  QTest::newRow("a soft break alone") << "12/|34/" << 3 << 4 << "";
  QTest::newRow("a line separator inside a block") << "1\u20282" << 0 << 3 << "1\n2";
}

void SoftBreaksTest::RecordTextLeavesSoftBreaksOut() {
  QFETCH(QString, shape);
  QFETCH(int, from);
  QFETCH(int, to);
  QFETCH(QString, text);
  QTextDocument document;
  Build(document, shape);
  QCOMPARE(RecordText(document, from, to), text);
}

void SoftBreaksTest::EveryLineBreakReadsAsOne_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("plain");
  QTest::newRow("Windows line ends are one break each") << "1/\r\n2/\r\n" << "1/\n2/\n";
  QTest::newRow("a lone carriage return") << "1/\r2/" << "1/\n2/";
  QTest::newRow("a carriage return before a Windows line end") << "1\r\r\n2" << "1\n\n2";
  QTest::newRow("Unicode separators and Qt's frame marks") << "1\u20282\u20293\ufdd04\ufdd15" << "1\n2\n3\n4\n5";
  QTest::newRow("a no-break space stays") << "1\u00a02" << "1\u00a02";
}

// What WithPlainLineBreaks makes of text is what a document makes of it: the box reads back
// exactly the record it was given, whatever line breaks came in.
void SoftBreaksTest::EveryLineBreakReadsAsOne() {
  QFETCH(QString, text);
  QFETCH(QString, plain);
  QCOMPARE(WithPlainLineBreaks(text), plain);
  QTextDocument document;
  QTextCursor(&document).insertText(text);
  QCOMPARE(RecordText(document, 0, document.characterCount() - 1), plain);
}

void SoftBreaksTest::LongParagraphsBecomeBlocksOfAFewLines_data() {
  QTest::addColumn<int>("lines");
  QTest::addColumn<QString>("text");
  QTest::newRow("numbers, a line a block") << 1 << "12/345/678/9/10/11/12/13/14/";
  QTest::newRow("numbers, two lines a block") << 2 << "12/345/678/9/10/11/12/13/14/15/16/";
  QTest::newRow("three lines a block, two paragraphs") << 3 << "1/2/3/4/5/6/7/8/9/10/11/12/13/\n1/2/3/4/5/6/7/8/9/";
  QTest::newRow("Chinese, broken anywhere") << 2 << "中中中中中中中中中中中中中中中中中中中中";
  QTest::newRow("too short to cut") << 2 << "12/345/678/";
}

// Each block of a long paragraph then holds lines lines, the last lines to 2 × lines − 1,
// each soft break stands where a line starts anyway, and the record is what it was.
void SoftBreaksTest::LongParagraphsBecomeBlocksOfAFewLines() {
  QFETCH(int, lines);
  QFETCH(QString, text);
  // Laid out in a plain edit, the one place that sets the layout's width.
  QPlainTextEdit edit;
  QTextDocument& document = *new QTextDocument(&edit);
  auto* layout = new ResultsLayout(&document);
  document.setDocumentLayout(layout);
  edit.setDocument(&document);
  edit.setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  edit.show();
  edit.resize(300, 200);
  const qreal width = QFontMetricsF(document.defaultFont()).horizontalAdvance(QStringLiteral("12/345/"));
  const int frame = edit.width() - edit.viewport()->width();
  edit.resize(frame + static_cast<int>(std::ceil(width + 2 * document.documentMargin())) + 1, 200);
  QTextCursor(&document).insertText(text);
  ReshapeBlocks(*layout, 0, document.characterCount() - 1, lines, false);

  QCOMPARE(RecordText(document, 0, document.characterCount() - 1), text);
  for (QTextBlock block = document.firstBlock(); block.isValid(); block = block.next()) {
    const int count = block.layout()->lineCount();
    const bool lastOfParagraph = !AfterSoftBreak(block.next());
    if (lastOfParagraph && !AfterSoftBreak(block)) {
      QVERIFY(count < 2 * lines);
    } else if (lastOfParagraph) {
      QVERIFY(count >= lines && count < 2 * lines);
    } else {
      QCOMPARE(count, lines);
    }
    if (AfterSoftBreak(block)) QVERIFY(layout->LineStartsBetween(block.previous(), block));
  }
}

QTEST_MAIN(SoftBreaksTest)
#include "soft_breaks_test.moc"
