// The results box's line layout on a document of its own: where lines break, whether a line
// would start between two blocks, and the behaviour of Qt's plain-text layout that it relies on.
#include <QFontMetricsF>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

#include "ui/results_box/results_layout.h"

using namespace tavrilo::ui;

namespace {

// A document laid out by layout in a plain edit (the one place that sets its width), its lines
// exactly as wide as sample's text.
template <typename Layout>
struct Laid {
  QPlainTextEdit edit;
  QTextDocument& document;
  Layout* layout;

  explicit Laid(const QString& sample) : document(*new QTextDocument(&edit)), layout(new Layout(&document)) {
    document.setDocumentLayout(layout);
    edit.setDocument(&document);
    edit.setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    edit.show();  // a hidden edit lays out at no width at all
    edit.resize(300, 200);
    Fit(sample);
  }
  Laid(const Laid&) = delete;
  Laid& operator=(const Laid&) = delete;
  void Fit(const QString& sample) {
    const qreal text = QFontMetricsF(document.defaultFont()).horizontalAdvance(sample);
    const int frame = edit.width() - edit.viewport()->width();
    edit.resize(frame + static_cast<int>(std::ceil(text + 2 * document.documentMargin())) + 1, 200);
  }
  QStringList Lines(int blockNumber = 0) {
    const QTextBlock block = document.findBlockByNumber(blockNumber);
    layout->blockBoundingRect(block);
    QStringList lines;
    for (int i = 0; i < block.layout()->lineCount(); ++i) {
      const QTextLine line = block.layout()->lineAt(i);
      lines << block.text().mid(line.textStart(), line.textLength());
    }
    return lines;
  }
};

}  // namespace

class ResultsLayoutTest : public QObject {
  Q_OBJECT

 private slots:
  void LinesEndWhereABreakIsAllowed_data();
  void LinesEndWhereABreakIsAllowed();
  void LineStartsBetweenBlocksAsInOneParagraph_data();
  void LineStartsBetweenBlocksAsInOneParagraph();
  void QtLaysOutAChangeInsideABlockAtOnce();
  void QtOnlyClearsOtherChanges();
  void EveryChangeGetsTheBoxsOwnBreaks_data();
  void EveryChangeGetsTheBoxsOwnBreaks();
  void SizeNoticesDoNotNest();
};

void ResultsLayoutTest::LinesEndWhereABreakIsAllowed_data() {
  QTest::addColumn<QString>("width");  // a text exactly one line wide
  QTest::addColumn<QString>("text");
  QTest::addColumn<QStringList>("lines");
  QTest::newRow("after a slash, never inside a number")
      << "12/345/6" << "12/345/678/9/" << QStringList{"12/345/", "678/9/"};
  QTest::newRow("after spaces, also between digits") << "1 000 00" << "1 000 000" << QStringList{"1 000 ", "000"};
  QTest::newRow("a no-break space holds its neighbours together")
      << "12/3\u00a04567" << "12/3\u00a045678" << QStringList{"12/", "3\u00a045678"};
  QTest::newRow("between Chinese characters") << "中中中" << "中中中中" << QStringList{"中中中", "中"};
  QTest::newRow("an item wider than a line breaks inside") << "1234" << "123456789/" << QStringList{"1234", "5678", "9/"};
  QTest::newRow("not between a letter and its combining mark")
      << "12/ab" << "12/abe\u0301" << QStringList{"12/", "abe\u0301"};
}

void ResultsLayoutTest::LinesEndWhereABreakIsAllowed() {
  QFETCH(QString, width);
  QFETCH(QString, text);
  QFETCH(QStringList, lines);
  Laid<ResultsLayout> laid(width);
  QTextCursor(&laid.document).insertText(text);
  QCOMPARE(laid.Lines(), lines);
}

void ResultsLayoutTest::LineStartsBetweenBlocksAsInOneParagraph_data() {
  QTest::addColumn<QString>("before");
  QTest::addColumn<QString>("after");
  QTest::addColumn<bool>("starts");
  // Lines one "12/345/" wide.
  QTest::newRow("a full line ends at a slash") << "12/345/" << "6/" << true;
  QTest::newRow("room left for the next item") << "12/" << "34/" << false;
  QTest::newRow("inside a number") << "12/34" << "5/" << false;
  QTest::newRow("the next item does not fit") << "12/34/" << "567/" << true;
  QTest::newRow("on the second line of the block") << "12/345/67/" << "8901/" << true;
  QTest::newRow("an empty block is a line of its own") << "12/345/" << "" << false;
}

void ResultsLayoutTest::LineStartsBetweenBlocksAsInOneParagraph() {
  QFETCH(QString, before);
  QFETCH(QString, after);
  QFETCH(bool, starts);
  Laid<ResultsLayout> laid(QStringLiteral("12/345/"));
  QTextCursor cursor(&laid.document);
  cursor.insertText(before);
  cursor.insertBlock();
  cursor.insertText(after);
  const QTextBlock first = laid.document.firstBlock();
  laid.layout->blockBoundingRect(first);
  laid.layout->blockBoundingRect(first.next());
  QCOMPARE(laid.layout->LineStartsBetween(first, first.next()), starts);
}

// ResultsLayout::documentChanged takes this path over: were it gone, the override would be
// needless. On a document of its own, with no edit around it that lays blocks out.
void ResultsLayoutTest::QtLaysOutAChangeInsideABlockAtOnce() {
  QTextDocument document;
  auto* layout = new QPlainTextDocumentLayout(&document);
  document.setDocumentLayout(layout);
  QTextCursor cursor(&document);
  cursor.insertText(QStringLiteral("12/345/678/9/"));
  cursor.insertBlock();
  cursor.insertText(QStringLiteral("1/"));
  layout->blockBoundingRect(document.firstBlock());
  layout->blockBoundingRect(document.lastBlock());
  document.firstBlock().layout()->clearLayout();
  cursor.setPosition(1);
  cursor.insertText(QStringLiteral("0"));
  QVERIFY(document.firstBlock().layout()->lineCount() > 0);
}

// Every other change the base class leaves to blockBoundingRect, which ResultsLayout lays out.
void ResultsLayoutTest::QtOnlyClearsOtherChanges() {
  QTextDocument document;
  auto* layout = new QPlainTextDocumentLayout(&document);
  document.setDocumentLayout(layout);
  QTextCursor cursor(&document);
  cursor.insertText(QStringLiteral("12/345/678/9/"));
  layout->blockBoundingRect(document.firstBlock());
  cursor.setPosition(3);
  cursor.insertBlock();  // one block becomes two
  // The cursor lays out the block it stands in to know its place; not the one it left.
  QCOMPARE(document.firstBlock().layout()->lineCount(), 0);
}

void ResultsLayoutTest::EveryChangeGetsTheBoxsOwnBreaks_data() {
  QTest::addColumn<int>("from");
  QTest::addColumn<int>("removed");
  QTest::addColumn<QString>("added");
  QTest::newRow("typing inside a block") << 1 << 0 << "0";
  QTest::newRow("deleting inside a block") << 4 << 2 << "";
  QTest::newRow("a line break inserted") << 7 << 0 << "\n";
  QTest::newRow("blocks joined") << 12 << 1 << "";
  QTest::newRow("a paste across blocks") << 10 << 6 << "44/55/\n66/";
}

// Whichever path a change takes, the lines are those of the box's layout, as laid out afresh.
void ResultsLayoutTest::EveryChangeGetsTheBoxsOwnBreaks() {
  QFETCH(int, from);
  QFETCH(int, removed);
  QFETCH(QString, added);
  const QString width = QStringLiteral("12/345/");
  Laid<ResultsLayout> laid(width);
  QTextCursor cursor(&laid.document);
  cursor.insertText(QStringLiteral("12/345/678/9/\n1/22/333/4444/"));
  for (int i = 0; i < laid.document.blockCount(); ++i) laid.Lines(i);
  cursor.setPosition(from);
  cursor.setPosition(from + removed, QTextCursor::KeepAnchor);
  cursor.insertText(added);
  Laid<ResultsLayout> fresh(width);
  QTextCursor(&fresh.document).insertText(laid.document.toPlainText());
  for (int i = 0; i < laid.document.blockCount(); ++i) QCOMPARE(laid.Lines(i), fresh.Lines(i));
}

// A handler of documentSizeChanged that lays blocks out, as QPlainTextEdit's scroll bars do, is
// not called again from inside itself.
void ResultsLayoutTest::SizeNoticesDoNotNest() {
  Laid<ResultsLayout> laid(QStringLiteral("12/345/"));
  QTextCursor cursor(&laid.document);
  for (int i = 0; i < 50; ++i) cursor.insertText(QStringLiteral("12/345/678/\n"));
  int depth = 0;
  int deepest = 0;
  int notices = 0;
  QObject::connect(laid.layout, &QAbstractTextDocumentLayout::documentSizeChanged, [&] {
    ++notices;
    deepest = std::max(deepest, ++depth);
    for (QTextBlock block = laid.document.firstBlock(); block.isValid(); block = block.next()) {
      laid.layout->blockBoundingRect(block);
    }
    --depth;
  });
  laid.Fit(QStringLiteral("12/"));  // a new width clears every layout
  laid.layout->LayOut(laid.document.firstBlock());
  QVERIFY(notices > 0);
  QCOMPARE(deepest, 1);
}

QTEST_MAIN(ResultsLayoutTest)
#include "results_layout_test.moc"
