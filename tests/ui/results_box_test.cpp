// The results box on its own and in the window: where its lines break, that it gives back
// exactly the record it holds, that input beyond its limit is refused whole, and that a
// restart can be taken back until the next draw.
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

// moc cannot read the controls' non-ASCII names, and needs none of them.
#ifndef Q_MOC_RUN
#include "ui/form.h"
#endif
#include "ui/gb18030.h"
#include "ui/main_window.h"
#include "ui/results_box/results_box.h"
#include "tests/support/box_beside_plain_edit.h"
#include "tests/support/box_invariants.h"

using namespace tavrilo;
using namespace tavrilo::ui;

namespace {

// Counts the beeps instead of sounding them.
class CountingBox : public ResultsBox {
 public:
  int beeps = 0;

 protected:
  void Beep() override { ++beeps; }
};

// Records what boxes report to screen readers.
void Hear(QAccessibleEvent* event);

// Makes the box's text area exactly as wide as sample's text, so that sample fills one line.
void FitWidthTo(ResultsBox& box, const QString& sample) {
  box.show();  // a hidden box lays out at no width at all
  box.resize(300, 200);
  const qreal text = QFontMetricsF(box.document()->defaultFont()).horizontalAdvance(sample);
  const int frame = box.width() - box.viewport()->width();
  const qreal margin = box.document()->documentMargin();
  box.resize(frame + static_cast<int>(std::ceil(text + 2 * margin)) + 1, 200);
}

// The box of the typing tests: one line per block, as wide as width, holding record, with the
// focus and the cursor at its start.
void ReadyToType(ResultsBox& box, const QString& width, const std::string& record) {
  box.SetBlockLines(1);
  FitWidthTo(box, width);
  box.WriteBytes(record);
  box.setFocus();
  box.moveCursor(QTextCursor::Start);
}

// The box's lines as the layout placed them.
QStringList Lines(ResultsBox& box) {
  QStringList lines;
  for (QTextBlock block = box.document()->firstBlock(); block.isValid(); block = block.next()) {
    box.document()->documentLayout()->blockBoundingRect(block);
    const QTextLayout* layout = block.layout();
    for (int i = 0; i < layout->lineCount(); ++i) {
      const QTextLine line = layout->lineAt(i);
      lines << block.text().mid(line.textStart(), line.textLength());
    }
  }
  return lines;
}

QAbstractButton* Button(MainWindow& window, ControlId id) { return qobject_cast<QAbstractButton*>(window.Control(id)); }

}  // namespace

class ResultsBoxTest : public QObject {
  Q_OBJECT

 private slots:
  // Before the first box is built, which puts the box's own handler in front of this one.
  void initTestCase();
  void LinesBreakBetweenItems_data();
  void LinesBreakBetweenItems();
  void CaretFollowsTheLines();
  void RecordReadsBackExactly_data();
  void RecordReadsBackExactly();
  void InputThatDoesNotFitIsRefusedWhole_data();
  void InputThatDoesNotFitIsRefusedWhole();
  void RestartIsUndoableUntilNextDraw_data();
  void RestartIsUndoableUntilNextDraw();
  void EditsWhereLinesMeetChangeTheRecordAlone_data();
  void EditsWhereLinesMeetChangeTheRecordAlone();
  void WriteRightAfterAnEditKeepsLinesWhole_data();
  void WriteRightAfterAnEditKeepsLinesWhole();
  void TypingInsideALineIsOneUndoStep();
  void UndoAndRedoDoNotStopBeforeAReshape_data();
  void UndoAndRedoDoNotStopBeforeAReshape();
  void TripleClickSelectsTheWholeParagraph();
  void KeysActOnTheWholeParagraph_data();
  void KeysActOnTheWholeParagraph();
  void WordDeletionIsOneUndoStep_data();
  void WordDeletionIsOneUndoStep();
  void EditUndoneBeforeReshapingCanBeRedone();
  void RandomKeysActAsInAPlainEdit();
  void MixedWorkloadKeepsTheRecordAndTheInvariants();
  void NewWidthOrFontPlacesTheBreaksAgain_data();
  void NewWidthOrFontPlacesTheBreaksAgain();
  void ScreenReadersReadTheLinesOnScreen_data();
  void ScreenReadersReadTheLinesOnScreen();
  void ScreenReadersHearRecordOffsets_data();
  void ScreenReadersHearRecordOffsets();
  void CharactersOutsideTheMainFontHaveGlyphs_data();
  void CharactersOutsideTheMainFontHaveGlyphs();
};

void ResultsBoxTest::initTestCase() {
  QAccessible::installUpdateHandler(&Hear);
}

void ResultsBoxTest::LinesBreakBetweenItems_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("width");  // text exactly as wide as a line
  QTest::addColumn<QStringList>("lines");
  QTest::newRow("a number that does not fit moves whole to the next line")
      << "7/23/5/1234/" << "7/23/5/12" << QStringList{"7/23/5/", "1234/"};
  QTest::newRow("a two-digit number is never split") << "40/40/40/" << "40/4" << QStringList{"40/", "40/", "40/"};
  QTest::newRow("a negative number stays whole") << "-12/-34/" << "-12/-3" << QStringList{"-12/", "-34/"};
  QTest::newRow("only an item wider than the line is broken inside")
      << "123456789/1/" << "1234" << QStringList{"1234", "5678", "9/1/"};
  QTest::newRow("digits after the last separator stay together") << "5/67" << "5/6" << QStringList{"5/", "67"};
  QTest::newRow("text with spaces breaks after a space")
      << "12 345 6789" << "12 345 6" << QStringList{"12 345 ", "6789"};
  QTest::newRow("Chinese text breaks between characters")
      << "抽号结果开始" << "抽号结" << QStringList{"抽号结", "果开始"};
  QTest::newRow("a record that fits stays on one line") << "7/23/" << "7/23/5/" << QStringList{"7/23/"};
}

void ResultsBoxTest::LinesBreakBetweenItems() {
  QFETCH(QString, text);
  QFETCH(QString, width);
  QFETCH(QStringList, lines);
  ResultsBox box;
  box.SetBlockLines(1);  // every line a block of its own
  FitWidthTo(box, width);
  box.WriteBytes(ToGb18030(text));
  QCOMPARE(Lines(box), lines);
  QVERIFY_BOX_INVARIANTS(box);
  // Appending lays the lines out again by the same rule.
  box.WriteBytes(ToGb18030(text + QStringLiteral("/")));
  QCOMPARE(Lines(box).join(QString()), text + QStringLiteral("/"));
  QVERIFY_BOX_INVARIANTS(box);
}

void ResultsBoxTest::CaretFollowsTheLines() {
  ResultsBox box;
  box.SetBlockLines(1);
  FitWidthTo(box, QStringLiteral("7/23/5/12"));
  box.WriteBytes("7/23/5/1234/88/");
  const auto caret = [&box] { return box.SoftBreaks().ToRecord(box.textCursor().position()); };
  box.moveCursor(QTextCursor::Start);
  QTest::keyClick(&box, Qt::Key_End);
  QCOMPARE(caret(), 7);  // after "5/", where the first line ends
  QTest::keyClick(&box, Qt::Key_Down);
  QCOMPARE(box.textCursor().block().blockNumber(), 1);
  QTest::keyClick(&box, Qt::Key_Home);
  QCOMPARE(caret(), 7);
  // One key, one character, also where a line starts.
  QTest::keyClick(&box, Qt::Key_Left);
  QCOMPARE(caret(), 6);
  QTest::keyClick(&box, Qt::Key_Right);
  QTest::keyClick(&box, Qt::Key_Right);
  QCOMPARE(caret(), 8);
  QTest::keyClick(&box, Qt::Key_Left);
  QTest::keyClick(&box, Qt::Key_Right, Qt::ControlModifier);
  QVERIFY(caret() > 7);
  QTest::keyClick(&box, Qt::Key_Left, Qt::ControlModifier);
  QCOMPARE(caret(), 7);
  QCOMPARE(box.Bytes(), std::string("7/23/5/1234/88/"));
  QVERIFY_BOX_INVARIANTS(box);
}

void ResultsBoxTest::RecordReadsBackExactly_data() {
  QTest::addColumn<QString>("record");
  QTest::newRow("numbers over many lines") << "1/22/333/4444/55555/-6/77/8/99/10/11/12/13/14/15/";
  QTest::newRow("Chinese and a character outside GBK") << "7/抽号结果😀/23/开始开始开始/5/";
  QTest::newRow("text typed with spaces") << "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15";
}

void ResultsBoxTest::RecordReadsBackExactly() {
  QFETCH(QString, record);
  const std::string bytes = ToGb18030(record);
  ResultsBox box;
  box.SetBlockLines(1);
  FitWidthTo(box, QStringLiteral("1/22/33"));
  box.WriteBytes(bytes);
  QVERIFY(box.document()->blockCount() > 2);
  QVERIFY_BOX_INVARIANTS(box);

  QCOMPARE(box.Bytes(), bytes);
  box.selectAll();
  box.copy();
  QCOMPARE(ToGb18030(QGuiApplication::clipboard()->text()), bytes);

  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&box);
  QVERIFY(accessible != nullptr);
  QCOMPARE(ToGb18030(accessible->text(QAccessible::Value)), bytes);
  QAccessibleTextInterface* text = accessible->textInterface();
  QVERIFY(text != nullptr);
  QCOMPARE(text->characterCount(), record.size());
  QCOMPARE(ToGb18030(text->text(0, text->characterCount())), bytes);
  // Offsets count the record's own characters: every third one read alone.
  for (int i = 0; i < record.size(); i += 3) {
    if (record[i].isLowSurrogate()) continue;
    const int length = record[i].isHighSurrogate() ? 2 : 1;
    QCOMPARE(text->text(i, i + length), record.mid(i, length));
  }
}

void ResultsBoxTest::InputThatDoesNotFitIsRefusedWhole_data() {
  QTest::addColumn<QString>("how");  // type, paste, commit or drop
  QTest::addColumn<QString>("before");
  QTest::addColumn<QString>("input");
  QTest::addColumn<QString>("after");
  QTest::addColumn<int>("beeps");
  // The box holds at most 8 bytes; a Chinese character takes 2, the emoji 4.
  QTest::newRow("typing at the limit") << "type" << "1234567/" << "8" << "1234567/" << 1;
  QTest::newRow("Enter at the limit") << "type" << "1234567/" << "\n" << "1234567/" << 1;
  QTest::newRow("typing up to the limit") << "type" << "123/" << "4567" << "123/4567" << 0;
  QTest::newRow("paste longer than the room") << "paste" << "123/" << "抽号结果" << "123/" << 1;
  QTest::newRow("paste that would end inside a character") << "paste" << "1234/" << "抽号" << "1234/" << 1;
  QTest::newRow("paste that would split a number") << "paste" << "12/" << "345678/" << "12/" << 1;
  QTest::newRow("paste of characters outside GBK") << "paste" << "12/" << "😀😀" << "12/" << 1;
  QTest::newRow("paste that fits exactly") << "paste" << "123/" << "抽号" << "123/抽号" << 0;
  QTest::newRow("input-method commit longer than the room") << "commit" << "123/" << "抽号结" << "123/" << 1;
  QTest::newRow("input-method commit that fits") << "commit" << "123/" << "抽号" << "123/抽号" << 0;
  QTest::newRow("drop longer than the room") << "drop" << "123/" << "45678" << "123/" << 1;
  QTest::newRow("drop that fits") << "drop" << "123/" << "4567" << "123/4567" << 0;
}

void ResultsBoxTest::InputThatDoesNotFitIsRefusedWhole() {
  QFETCH(QString, how);
  QFETCH(QString, before);
  QFETCH(QString, input);
  QFETCH(QString, after);
  QFETCH(int, beeps);
  CountingBox box;
  box.SetMaxBytes(8);
  box.resize(300, 100);
  box.show();
  box.WriteBytes(ToGb18030(before));
  box.moveCursor(QTextCursor::End);
  const QString clipboard = QStringLiteral("clipboard before");
  QGuiApplication::clipboard()->setText(clipboard);

  if (how == u"type") {
    for (const QChar c : input) {
      if (c == u'\n') {
        QTest::keyClick(&box, Qt::Key_Return);
      } else {
        QTest::keyClicks(&box, QString(c));
      }
    }
  } else if (how == u"paste") {
    QGuiApplication::clipboard()->setText(input);
    box.paste();
    QCOMPARE(QGuiApplication::clipboard()->text(), input);
  } else if (how == u"commit") {
    QInputMethodEvent composing(input, {});
    QCoreApplication::sendEvent(&box, &composing);
    QInputMethodEvent commit;
    commit.setCommitString(input);
    QCoreApplication::sendEvent(&box, &commit);
    QVERIFY(box.document()->firstBlock().layout()->preeditAreaText().isEmpty());
  } else {
    QMimeData data;
    data.setText(input);
    const QPointF at = box.cursorRect().center();
    // The application sends a drop to the widget that took the drag's entry.
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(box.viewport(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(box.viewport(), &drop);
    QCOMPARE(drop.isAccepted(), beeps == 0);
  }

  QCOMPARE(box.toPlainText(), after);
  QCOMPARE(box.Bytes(), ToGb18030(after));
  QCOMPARE(box.beeps, beeps);
  QCoreApplication::sendPostedEvents();
  QVERIFY_BOX_INVARIANTS(box);
  if (how != u"paste") QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
}

void ResultsBoxTest::RestartIsUndoableUntilNextDraw_data() {
  QTest::addColumn<bool>("byKeyboard");  // Ctrl+Z, or the Undo of the context menu
  QTest::newRow("Ctrl+Z") << true;
  QTest::newRow("context-menu Undo") << false;
}

void ResultsBoxTest::RestartIsUndoableUntilNextDraw() {
  QFETCH(bool, byKeyboard);
  const std::unique_ptr<MainWindow> window = BuildMainWindow();
  HandleWindowCreated(*window);
  qobject_cast<QCheckBox*>(window->Control(ControlId::选择框2))->setChecked(false);
  auto* box = qobject_cast<ResultsBox*>(window->Control(ControlId::编辑框3));
  const auto undo = [&] {
    if (byKeyboard) {
      QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    } else {
      box->undo();
    }
  };
  box->SetBlockLines(1);
  QString text = QStringLiteral("7/23/\n抽号😀/5/");
  for (int i = 0; i < 60; ++i) text += QStringLiteral("%1/").arg(i * 7);
  const std::string record = ToGb18030(text);
  box->WriteBytes(record);
  QVERIFY(box->document()->blockCount() > 3);  // the soft breaks come back too
  QVERIFY(!box->document()->isUndoAvailable());

  Button(*window, ControlId::按钮2)->click();
  QCOMPARE(box->Bytes(), std::string());
  QVERIFY_BOX_INVARIANTS(*box);
  undo();
  QCOMPARE(box->Bytes(), record);
  QVERIFY_BOX_INVARIANTS(*box);
  box->redo();
  QCOMPARE(box->Bytes(), std::string());
  QVERIFY_BOX_INVARIANTS(*box);
  undo();
  QCOMPARE(box->Bytes(), record);
  QVERIFY_BOX_INVARIANTS(*box);

  Button(*window, ControlId::按钮2)->click();
  Button(*window, ControlId::按钮1)->click();
  const std::string drawn = box->Bytes();
  QVERIFY(!drawn.empty());
  QVERIFY_BOX_INVARIANTS(*box);
  undo();
  QCOMPARE(box->Bytes(), drawn);
  QVERIFY_BOX_INVARIANTS(*box);
}

void ResultsBoxTest::EditsWhereLinesMeetChangeTheRecordAlone_data() {
  QTest::addColumn<bool>("atLineEnd");  // the caret at the end of the first line, or at the start of the second
  QTest::addColumn<QString>("edit");    // keys typed, or "paste:" and the text pasted
  QTest::addColumn<QString>("after");
  // Lines "7/23/5/" and "1234/88/", each its own block.
  QTest::newRow("Backspace at a line start deletes the / before it") << false << "\b" << "7/23/51234/88/";
  QTest::newRow("Delete at a line end deletes the digit after it") << true << "\x7f" << "7/23/5/234/88/";
  QTest::newRow("Enter at a line start is a line break of the record") << false << "\n" << "7/23/5/\n1234/88/";
  QTest::newRow("Enter at a line end is a line break of the record") << true << "\n" << "7/23/5/\n1234/88/";
  QTest::newRow("typing at a line start") << false << "9/" << "7/23/5/9/1234/88/";
  QTest::newRow("typing at a line end") << true << "9" << "7/23/5/91234/88/";
  QTest::newRow("deleting the whole first line") << true << "\b\b\b\b\b\b\b" << "1234/88/";
  QTest::newRow("paste with a line break") << false << "paste:4/\n5/" << "7/23/5/4/\n5/1234/88/";
  QTest::newRow("paste with Windows line ends, one break each") << false << "paste:4/\r\n5/\r\n"
                                                                << "7/23/5/4/\n5/\n1234/88/";
}

// Whatever the user does where two lines meet changes the record as in one long paragraph,
// and the lines then fall as in a box that lays the new record out afresh.
void ResultsBoxTest::EditsWhereLinesMeetChangeTheRecordAlone() {
  QFETCH(bool, atLineEnd);
  QFETCH(QString, edit);
  QFETCH(QString, after);
  const QString width = QStringLiteral("7/23/5/12");
  ResultsBox box;
  ReadyToType(box, width, "7/23/5/1234/88/");
  const QStringList linesBefore = Lines(box);
  QTest::keyClick(&box, Qt::Key_End);
  if (!atLineEnd) {
    QTest::keyClick(&box, Qt::Key_Down);
    QTest::keyClick(&box, Qt::Key_Home);
  }
  if (edit.startsWith(u"paste:")) {
    QGuiApplication::clipboard()->setText(edit.mid(6));
    box.paste();
  } else {
    for (const QChar c : edit) {
      if (c == u'\b') {
        QTest::keyClick(&box, Qt::Key_Backspace);
      } else if (c == u'\x7f') {
        QTest::keyClick(&box, Qt::Key_Delete);
      } else if (c == u'\n') {
        QTest::keyClick(&box, Qt::Key_Return);
      } else {
        QTest::keyClicks(&box, QString(c));
      }
    }
  }
  QCoreApplication::sendPostedEvents();
  QCOMPARE(box.Bytes(), ToGb18030(after));
  QVERIFY_BOX_INVARIANTS(box);
  ResultsBox fresh;
  fresh.SetBlockLines(1000);
  FitWidthTo(fresh, width);
  fresh.WriteBytes(ToGb18030(after));
  QCOMPARE(Lines(box), Lines(fresh));

  // One undo per keystroke at most, and the record and its lines come back exactly.
  while (box.document()->isUndoAvailable()) box.undo();
  QCOMPARE(box.Bytes(), std::string("7/23/5/1234/88/"));
  QCOMPARE(Lines(box), linesBefore);
  QVERIFY_BOX_INVARIANTS(box);
}

void ResultsBoxTest::WriteRightAfterAnEditKeepsLinesWhole_data() {
  QTest::addColumn<bool>("restart");  // 重新开始 and its undo, or a draw's append
  QTest::addColumn<QString>("after");
  QTest::newRow("a draw appends") << false << "7/23/51234/88/9/";
  QTest::newRow("a restart is taken back") << true << "7/23/51234/88/";
}

// A draw's step or a restart can come right after a keystroke, before the box has reshaped
// the blocks the keystroke changed; the lines still fall as in a box that lays the record out
// afresh, with no break inside a number.
void ResultsBoxTest::WriteRightAfterAnEditKeepsLinesWhole() {
  QFETCH(bool, restart);
  QFETCH(QString, after);
  const QString width = QStringLiteral("7/23/5/12");
  ResultsBox box;
  ReadyToType(box, width, "7/23/5/1234/88/");
  QTest::keyClick(&box, Qt::Key_End);
  QTest::keyClick(&box, Qt::Key_Down);
  QTest::keyClick(&box, Qt::Key_Home);
  QTest::keyClick(&box, Qt::Key_Backspace);  // "5" and "1234" become one number across two lines

  if (restart) {
    box.WriteBytes({});
    box.undo();
  } else {
    box.AppendBytes("9/");
  }
  QCoreApplication::sendPostedEvents();

  QCOMPARE(box.Bytes(), ToGb18030(after));
  QVERIFY_BOX_INVARIANTS(box);
  ResultsBox fresh;
  fresh.SetBlockLines(1000);
  FitWidthTo(fresh, width);
  fresh.WriteBytes(ToGb18030(after));
  QCOMPARE(Lines(box), Lines(fresh));
}

// Blocks are reshaped only where lines start or end differently, so typing elsewhere leaves
// the edit history as Qt keeps it: a run of typed characters is one step.
void ResultsBoxTest::TypingInsideALineIsOneUndoStep() {
  ResultsBox box;
  ReadyToType(box, QStringLiteral("7/23/5/12"), "7/23/5/1234/88/6/77/999/");
  QTest::keyClick(&box, Qt::Key_Right);
  QTest::keyClicks(&box, QStringLiteral("55"));  // the first line still holds all it held
  QCoreApplication::sendPostedEvents();
  QCOMPARE(box.Bytes(), std::string("755/23/5/1234/88/6/77/999/"));
  QVERIFY_BOX_INVARIANTS(box);
  QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(box.Bytes(), std::string("7/23/5/1234/88/6/77/999/"));
  QVERIFY_BOX_INVARIANTS(box);
  QVERIFY(!box.document()->isUndoAvailable());
}

void ResultsBoxTest::UndoAndRedoDoNotStopBeforeAReshape_data() {
  QTest::addColumn<bool>("byKeyboard");  // Ctrl+Z and Ctrl+Y, or undo() and redo() as menus call them
  QTest::newRow("by key") << true;
  QTest::newRow("from a menu") << false;
}

// A single keystroke is an undo step that nothing joins, so the reshape after it is a step of
// its own. An undo takes both back and a redo brings both back, as one step of a plain edit
// does, and never leaves a soft break where no line starts.
void ResultsBoxTest::UndoAndRedoDoNotStopBeforeAReshape() {
  QFETCH(bool, byKeyboard);
  ResultsBox box;
  ReadyToType(box, QStringLiteral("7/23/5/12"), "7/23/5/1234/88/");
  QTest::keyClick(&box, Qt::Key_End);
  QTest::keyClick(&box, Qt::Key_Down);
  QTest::keyClick(&box, Qt::Key_Home);
  QTest::keyClick(&box, Qt::Key_Backspace);  // "5" and "1234" become one number across two lines
  QCoreApplication::sendPostedEvents();      // the reshape joins the two lines' blocks
  QVERIFY_BOX_INVARIANTS(box);
  const auto step = [&](bool undo) {
    if (byKeyboard) {
      QTest::keyClick(&box, undo ? Qt::Key_Z : Qt::Key_Y, Qt::ControlModifier);
    } else if (undo) {
      box.undo();
    } else {
      box.redo();
    }
    QCoreApplication::sendPostedEvents();
  };
  step(true);
  QCOMPARE(box.Bytes(), std::string("7/23/5/1234/88/"));
  QVERIFY_BOX_INVARIANTS(box);
  step(false);
  QCOMPARE(box.Bytes(), std::string("7/23/51234/88/"));
  QVERIFY_BOX_INVARIANTS(box);
  QVERIFY(!box.document()->isRedoAvailable());
}

void ResultsBoxTest::TripleClickSelectsTheWholeParagraph() {
  ResultsBox box;
  box.SetBlockLines(1);
  FitWidthTo(box, QStringLiteral("7/23/5/12"));
  box.WriteBytes("1/\n7/23/5/1234/88/6/77/999/\n2/");
  QCOMPARE(box.document()->blockCount(), 5);
  QVERIFY_BOX_INVARIANTS(box);
  QTextCursor middle(box.document());
  middle.setPosition(box.SoftBreaks().ToDocument(13));  // in "1234/88/"
  const QPoint at = box.cursorRect(middle).center();
  QTest::mouseDClick(box.viewport(), Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseClick(box.viewport(), Qt::LeftButton, Qt::NoModifier, at);
  // With the line break after it, as Qt's own triple-click takes it.
  QCOMPARE(box.SelectedRecordText(), QStringLiteral("7/23/5/1234/88/6/77/999/\n"));
}

namespace {

// A character offset: numbers and "@", the offset of the first join, added or taken away,
// such as "@-1" or "2406-@".
int Offset(const QString& spelt, int join) {
  int offset = 0;
  static const QRegularExpression term(QStringLiteral("([+-]?)(@|\\d+)"));
  for (const QRegularExpressionMatch& match : term.globalMatch(spelt)) {
    const int value = match.captured(2) == u"@" ? join : match.captured(2).toInt();
    offset += match.captured(1) == u"-" ? -value : value;
  }
  return offset;
}

// A box beside a plain edit, both with text pasted in: lines of six numbers, blocks of eight
// lines, so that the first join is at 288 in "12345/" text, 8 lines into the box.
struct PastedText {
  explicit PastedText(const QString& text) : both(300, 8) {
    FitWidthTo(both.Box(), QStringLiteral("12345/12345/12345/12345/12345/12345/"));
    both.Paste(text);
    testing::BoxBesidePlainEdit::Settle();
    if (!both.Joins().empty()) join = both.Joins().front();
  }
  testing::BoxBesidePlainEdit both;
  int join = -1;
};

// Sends both the keys as a table spells them: keys as QKeySequence spells them, "*N" to
// repeat one; "type:T" types T, "caret:N" puts both carets at offset N. With settle, the box
// handles what it left for the event loop after each key; else the keys come in a burst.
// Fails at the first key after which the two differ.
void SendKeys(PastedText& pasted, const QString& keys, bool settle) {
  testing::BoxBesidePlainEdit& both = pasted.both;
  for (const QString& step : keys.split(u' ')) {
    if (step.startsWith(u"type:")) {
      both.Press(QKeyCombination(Qt::Key_unknown), step.mid(5));
    } else if (step.startsWith(u"caret:")) {
      const int at = Offset(step.mid(6), pasted.join);
      both.Place(at, at, false);
    } else {
      const QStringList repeated = step.split(u'*');
      const int times = repeated.size() > 1 ? Offset(repeated[1], pasted.join) : 1;
      for (int i = 0; i < times; ++i) both.Press(QKeySequence(repeated[0])[0]);
    }
    if (settle) testing::BoxBesidePlainEdit::Settle();
    const QString difference = both.Difference();
    QVERIFY2(difference.isEmpty(), qPrintable(step + QStringLiteral(": ") + difference));
  }
}

}  // namespace

void ResultsBoxTest::KeysActOnTheWholeParagraph_data() {
  QTest::addColumn<QString>("text");  // pasted into the empty box
  QTest::addColumn<QString>("keys");  // as SendKeys reads them
  QTest::addColumn<QString>("length");  // of the record after the keys, as a plain edit leaves it
  QTest::addColumn<QString>("caret");
  const QString numbers = QStringLiteral("12345/").repeated(400);
  const QString han = QString(400, u'中');
  const QString names = QStringLiteral("张三、李四、王五、赵六六、").repeated(40);
  const QString spaced = QStringLiteral("12345 ").repeated(400);
  QTest::newRow("Ctrl+Right goes to the end of a Chinese word that runs across joins")
      << han << "Ctrl+Home Ctrl+Right type:1" << "401" << "401";
  QTest::newRow("Ctrl+Left goes back to the start of a Chinese word across joins")
      << han << "Ctrl+End Ctrl+Left" << "400" << "0";
  QTest::newRow("Ctrl+Shift+Right selects a whole Chinese word for Ctrl+X")
      << han << "Ctrl+Home Ctrl+Shift+Right Ctrl+X" << "0" << "0";
  QTest::newRow("Ctrl+Shift+Left selects back across joins") << han << "Ctrl+End Ctrl+Shift+Left Delete" << "0" << "0";
  QTest::newRow("a list of names joined by 、 is one word") << names << "Ctrl+Home Ctrl+Right" << "520" << "520";
  QTest::newRow("Ctrl+Backspace deletes a Chinese word across joins") << han << "Ctrl+End Ctrl+Backspace" << "0" << "0";
  QTest::newRow("Ctrl+Delete deletes to the end of a word across joins")
      << han << "Ctrl+Home Right*@-2 Ctrl+Delete" << "@-2" << "@-2";
  QTest::newRow("Ctrl+Backspace at the start of a line where blocks join deletes the / before it")
      << numbers << "Ctrl+Home Right*@+1 Left Ctrl+Backspace" << "2399" << "@-1";
  QTest::newRow("Ctrl+Backspace at the end of the line before a join deletes the / before it")
      << numbers << "Ctrl+Home Right*@ Ctrl+Backspace" << "2399" << "@-1";
  QTest::newRow("Ctrl+Delete at the end of a line where blocks join deletes the number after it")
      << numbers << "Ctrl+Home Right*@ Ctrl+Delete" << "2395" << "@";
  QTest::newRow("Ctrl+Delete at the start of the line after a join deletes the number there")
      << numbers << "Ctrl+Home Right*@+1 Left Ctrl+Delete" << "2395" << "@";
  QTest::newRow("a / deleted before a join leaves a word across it for Ctrl+Right")
      << numbers << "Ctrl+Home Right*@ Backspace Left*3 Ctrl+Right*2" << "2399" << "@+5";
  QTest::newRow("Ctrl+Right stops at a join where a word ends, and typing goes there")
      << numbers << "Ctrl+Home Right*@-6 Ctrl+Right*2 type:9" << "2401" << "@+1";
  QTest::newRow("Ctrl+Left skips the spaces before a join") << spaced << "Ctrl+Home Right*@+2 Ctrl+Left*2" << "2400" << "@-6";
  QTest::newRow("Ctrl+Right at the end of a paragraph goes past its line break")
      << numbers + "\n7/" << "Ctrl+End Left*3 Ctrl+Right" << "2403" << "2401";
  QTest::newRow("Ctrl+Backspace at the start of a paragraph joins it to the one before")
      << numbers + "\n7/" << "Ctrl+End Left*2 Ctrl+Backspace" << "2402" << "2400";
  QTest::newRow("Ctrl+Backspace from inside a paragraph keeps the line break before it")
      << "7/\n" + han << "Ctrl+End Ctrl+Backspace" << "3" << "3";
  QTest::newRow("a selection from a paragraph's start across joins, deleted, keeps the line break before it")
      << "7/\n" + han << "Ctrl+End Ctrl+Shift+Left Delete" << "3" << "3";
  QTest::newRow("Delete after selecting back and forth over a join deletes the character after it")
      << numbers << "Ctrl+Home Right*@+1 Left Shift+Left Shift+Right Delete" << "2399" << "@";
  QTest::newRow("a combining mark typed after a join makes one character with the one before it")
      << numbers << "Ctrl+Home Right*@+1 Left type:\u0301 Left" << "2401" << "@-1";
  // Keys faster than the event loop leave an emptied block before a soft break for a while.
  QTest::newRow("Ctrl+Left after a soft break that follows an emptied block goes to the paragraph before")
      << "7/\n" + numbers << "caret:3 Shift+Right*@-3 Delete Right Left Ctrl+Left" << "2406-@" << "2";
  QTest::newRow("Ctrl+Backspace after a soft break that follows an emptied block joins the paragraphs")
      << "7/\n" + numbers << "caret:3 Shift+Right*@-3 Delete Right Left Ctrl+Backspace" << "2405-@" << "2";
  // Qt takes the direction from the paragraph's first strong character, here after the joins.
  QTest::newRow("in a paragraph that reads right to left Ctrl+Left goes on in the text")
      << numbers + QStringLiteral("אבג") << "caret:@+1 Ctrl+Left" << "2403" << "@+5";
}

// Every key that moves, selects or deletes by word, and every other key next to a join,
// acts on the record as one paragraph, exactly as in a plain edit, whether the caret stands
// before a soft break or after it, and undo brings each record back. The box reshapes its
// blocks between two keys, or after a burst of them.
void ResultsBoxTest::KeysActOnTheWholeParagraph() {
  QFETCH(QString, text);
  QFETCH(QString, keys);
  QFETCH(QString, length);
  QFETCH(QString, caret);
  for (const bool settle : {true, false}) {
    PastedText pasted(text);
    QVERIFY(pasted.join > 0);
    SendKeys(pasted, keys, settle);
    if (QTest::currentTestFailed()) return;
    testing::BoxBesidePlainEdit& both = pasted.both;
    QCOMPARE(both.PlainRecord().size(), Offset(length, pasted.join));
    QCOMPARE(both.Plain().textCursor().position(), Offset(caret, pasted.join));
    const QKeyCombination undo = QKeySequence(QKeySequence::Undo)[0];
    while (both.Plain().document()->isUndoAvailable()) {
      const QString before = both.PlainRecord();
      both.Press(undo);
      both.CatchUp(undo, before);
      QCOMPARE(both.BoxRecord(), both.PlainRecord());
      QVERIFY_BOX_INVARIANTS(both.Box());
    }
    QCOMPARE(both.BoxRecord(), QString());
  }
}

void ResultsBoxTest::WordDeletionIsOneUndoStep_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("keys");  // as SendKeys reads them, the last one a deletion
  const QString numbers = QStringLiteral("12345/").repeated(400);
  const QString han = QString(400, u'中');
  QTest::newRow("Ctrl+Backspace after a join") << numbers << "Ctrl+Home Right*@+1 Left Ctrl+Backspace";
  QTest::newRow("Ctrl+Backspace before a join") << numbers << "Ctrl+Home Right*@ Ctrl+Backspace";
  QTest::newRow("Ctrl+Delete before a join") << numbers << "Ctrl+Home Right*@ Ctrl+Delete";
  QTest::newRow("Ctrl+Delete after a join") << numbers << "Ctrl+Home Right*@+1 Left Ctrl+Delete";
  QTest::newRow("Ctrl+Backspace across joins") << han << "Ctrl+Home Right*@+3 Ctrl+Backspace";
  QTest::newRow("Ctrl+Delete across joins") << han << "Ctrl+Home Right*@-3 Ctrl+Delete";
}

// One Ctrl+Z takes back a deletion by word, soft breaks and all, as in a plain edit: the
// record, the caret and the selection; a redo brings the deletion back.
void ResultsBoxTest::WordDeletionIsOneUndoStep() {
  QFETCH(QString, text);
  QFETCH(QString, keys);
  PastedText pasted(text);
  QVERIFY(pasted.join > 0);
  SendKeys(pasted, keys, true);
  if (QTest::currentTestFailed()) return;
  pasted.both.Press(QKeySequence(QKeySequence::Undo)[0]);
  QCOMPARE(pasted.both.Difference(), QString());
  pasted.both.Press(QKeySequence(QKeySequence::Redo)[0]);
  QCOMPARE(pasted.both.BoxRecord(), pasted.both.PlainRecord());
}

// An undo that comes before the box has reshaped the blocks of the last edits, keys faster
// than the event loop, leaves the edit it takes back to be redone.
void ResultsBoxTest::EditUndoneBeforeReshapingCanBeRedone() {
  const QString han(400, u'中');
  PastedText pasted(han);
  testing::BoxBesidePlainEdit& both = pasted.both;
  both.Press(QKeySequence(QKeySequence::MoveToEndOfDocument)[0]);
  both.Paste(han);  // the last block grows long enough to be split
  both.Paste(QStringLiteral("1/"));
  both.Press(QKeySequence(QKeySequence::Undo)[0]);
  testing::BoxBesidePlainEdit::Settle();
  QCOMPARE(both.Difference(), QString());
  both.Press(QKeySequence(QKeySequence::Redo)[0]);
  QCOMPARE(both.BoxRecord(), both.PlainRecord());
  QCOMPARE(both.BoxRecord(), han + han + QStringLiteral("1/"));
}

// Random keys at and across the joins, each sequence against a plain edit; a short run of a
// few seconds, which `results_box_measure --compare` makes as long as wanted.
void ResultsBoxTest::RandomKeysActAsInAPlainEdit() {
  for (std::uint64_t seed = 1; seed <= 150; ++seed) {
    const QString difference = testing::CompareRandomKeys(seed, 60);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
  }
}

// Typing, deleting where lines meet, pasting, undo and redo between and during draws with and
// without the effect, and restarts: a few short sessions here, long ones in
// `results_box_measure --mixed`.
void ResultsBoxTest::MixedWorkloadKeepsTheRecordAndTheInvariants() {
  for (std::uint64_t seed = 1; seed <= 12; ++seed) {
    const QString difference = testing::MixedWorkload(seed, 80);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
  }
}

void ResultsBoxTest::NewWidthOrFontPlacesTheBreaksAgain_data() {
  QTest::addColumn<QString>("change");   // "narrower", "wider" or "font"
  // "none", "undo" (an edit), "redo" (an edit undone) or "restart" (an edit, then after the
  // change 重新开始 and its undo)
  QTest::addColumn<QString>("history");
  QTest::newRow("narrower") << "narrower" << "none";
  QTest::newRow("wider") << "wider" << "none";
  QTest::newRow("a larger font") << "font" << "none";
  QTest::newRow("narrower after an edit") << "narrower" << "undo";
  QTest::newRow("a larger font after an edit") << "font" << "undo";
  QTest::newRow("narrower after an undo") << "narrower" << "redo";
  QTest::newRow("narrower, then a restart taken back") << "narrower" << "restart";
}

// After a change of width or font the lines fall as in a box that lays the record out afresh,
// with no soft break left where no line starts. Without an undo history at once, and without
// adding an undo step; with one at the next edit, so that undo and redo stay as they were.
void ResultsBoxTest::NewWidthOrFontPlacesTheBreaksAgain() {
  QFETCH(QString, change);
  QFETCH(QString, history);
  QString text;
  for (int i = 0; i < 40; ++i) text += QStringLiteral("%1/").arg(i * 37 % 1000);
  ResultsBox box;
  box.SetBlockLines(1);
  FitWidthTo(box, QStringLiteral("7/23/5/1234/5"));
  box.WriteBytes(ToGb18030(text));
  box.setFocus();
  box.moveCursor(QTextCursor::End);
  if (history != u"none") {
    QTest::keyClicks(&box, QStringLiteral("9/"));
    QCoreApplication::sendPostedEvents();
  }
  if (history == u"redo") box.undo();  // the "/" at least, which can then be redone
  const QString before = box.RecordText();
  QVERIFY_BOX_INVARIANTS(box);

  if (change == u"font") {
    QFont font = box.font();
    font.setPointSizeF(font.pointSizeF() * 1.5);
    box.setFont(font);
  } else {
    box.resize(change == u"wider" ? box.width() * 2 : box.width() * 2 / 3, box.height());
  }
  QCoreApplication::sendPostedEvents();
  QVERIFY_BOX_INVARIANTS(box);
  QCOMPARE(box.RecordText(), before);
  QCOMPARE(box.document()->isUndoAvailable(), history != u"none");
  QCOMPARE(box.document()->isRedoAvailable(), history == u"redo");
  if (history == u"redo") {
    while (box.document()->isRedoAvailable()) box.redo();
    QCOMPARE(box.RecordText(), text + QStringLiteral("9/"));
  }
  if (history == u"restart") {
    box.WriteBytes({});
    box.undo();
    QCOMPARE(box.RecordText(), before);
    box.moveCursor(QTextCursor::End);
  }
  if (history != u"none") {
    QTest::keyClicks(&box, QStringLiteral("8/"));
    QCoreApplication::sendPostedEvents();
    QVERIFY_BOX_INVARIANTS(box);
  }
  ResultsBox fresh;
  fresh.SetBlockLines(1000);
  fresh.setFont(box.font());
  fresh.show();
  fresh.resize(box.size());
  QCoreApplication::sendPostedEvents();
  fresh.WriteBytes(box.Bytes());
  QCOMPARE(Lines(box), Lines(fresh));
  if (history == u"none") return;

  // Undo takes the edits back, and redo brings them back.
  const QString after = box.RecordText();
  while (box.document()->isUndoAvailable()) box.undo();
  QCOMPARE(box.RecordText(), history == u"restart" ? before : text);
  while (box.document()->isRedoAvailable()) box.redo();
  QCOMPARE(box.RecordText(), after);
  QCoreApplication::sendPostedEvents();
  QVERIFY_BOX_INVARIANTS(box);
}

void ResultsBoxTest::ScreenReadersReadTheLinesOnScreen_data() {
  QTest::addColumn<int>("offset");
  QTest::addColumn<QString>("before");
  QTest::addColumn<QString>("at");
  QTest::addColumn<QString>("after");
  // Lines "7/23/5/", "1234/88/" and "6/77/999/", each its own block.
  QTest::newRow("in the middle line") << 10 << "0-7 7/23/5/" << "7-15 1234/88/" << "15-24 6/77/999/";
  QTest::newRow("where a line starts, after a soft break") << 7 << "0-7 7/23/5/" << "7-15 1234/88/"
                                                           << "15-24 6/77/999/";
  QTest::newRow("in the first line") << 2 << "0-0 " << "0-7 7/23/5/" << "7-15 1234/88/";
  QTest::newRow("in the last line") << 20 << "7-15 1234/88/" << "15-24 6/77/999/" << "24-24 ";
}

void ResultsBoxTest::ScreenReadersReadTheLinesOnScreen() {
  QFETCH(int, offset);
  QFETCH(QString, before);
  QFETCH(QString, at);
  QFETCH(QString, after);
  ResultsBox box;
  box.SetBlockLines(1);
  FitWidthTo(box, QStringLiteral("7/23/5/12"));
  box.WriteBytes("7/23/5/1234/88/6/77/999/");
  QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(&box)->textInterface();
  int start = -1;
  int end = -1;
  const auto read = [&](const QString& line) { return QStringLiteral("%1-%2 %3").arg(start).arg(end).arg(line); };
  QCOMPARE(read(text->textBeforeOffset(offset, QAccessible::LineBoundary, &start, &end)), before);
  QCOMPARE(read(text->textAtOffset(offset, QAccessible::LineBoundary, &start, &end)), at);
  QCOMPARE(read(text->textAfterOffset(offset, QAccessible::LineBoundary, &start, &end)), after);
}

namespace {

// What the box's handler passed on to screen readers, one line each.
QStringList heardEvents;

void Hear(QAccessibleEvent* event) {
  if (qobject_cast<ResultsBox*>(event->object()) == nullptr) return;
  switch (event->type()) {
    case QAccessible::TextInserted: {
      const auto* change = static_cast<QAccessibleTextInsertEvent*>(event);
      heardEvents << QStringLiteral("inserted %1 at %2").arg(change->textInserted()).arg(change->changePosition());
      break;
    }
    case QAccessible::TextRemoved: {
      const auto* change = static_cast<QAccessibleTextRemoveEvent*>(event);
      heardEvents << QStringLiteral("removed %1 at %2").arg(change->textRemoved().size()).arg(change->changePosition());
      break;
    }
    case QAccessible::TextCaretMoved:
      heardEvents << QStringLiteral("caret at %1").arg(static_cast<QAccessibleTextCursorEvent*>(event)->cursorPosition());
      break;
    default:
      break;
  }
}

}  // namespace

void ResultsBoxTest::ScreenReadersHearRecordOffsets_data() {
  QTest::addColumn<int>("type");
  QTest::addColumn<int>("position");  // in the document, as Qt reports it
  QTest::addColumn<QString>("text");  // inserted or removed
  QTest::addColumn<QString>("heard");  // "" for nothing
  // Lines "7/23/5/", "1234/88/" and "6/77/999/", each its own block: the soft breaks stand at
  // document positions 7 and 16.
  // Qt reports a change once it is made: the text is the document's.
  QTest::newRow("an insertion after two soft breaks") << int(QAccessible::TextInserted) << 17 << "6"
                                                      << "inserted 6 at 15";
  QTest::newRow("a soft break inserted is not heard") << int(QAccessible::TextInserted) << 7 << "\u2029" << "";
  QTest::newRow("a soft break removed is not heard") << int(QAccessible::TextRemoved) << 16 << " " << "";
  QTest::newRow("a removal across a soft break counts the record's characters")
      << int(QAccessible::TextRemoved) << 15 << "  " << "removed 1 at 14";
  QTest::newRow("a caret after a soft break") << int(QAccessible::TextCaretMoved) << 17 << "" << "caret at 15";
  QTest::newRow("a caret before a soft break") << int(QAccessible::TextCaretMoved) << 7 << "" << "caret at 7";
}

// Qt reports the box's changes and caret in document positions; screen readers get record
// offsets, and nothing of a change that only moved a soft break.
void ResultsBoxTest::ScreenReadersHearRecordOffsets() {
  QFETCH(int, type);
  QFETCH(int, position);
  QFETCH(QString, text);
  QFETCH(QString, heard);
  ResultsBox box;
  box.SetBlockLines(1);
  FitWidthTo(box, QStringLiteral("7/23/5/12"));
  box.WriteBytes("7/23/5/1234/88/6/77/999/");
  QCOMPARE(box.document()->blockCount(), 3);
  QVERIFY_BOX_INVARIANTS(box);
  // Screen readers are not listening here, so Qt reports nothing: the test reports for it,
  // to the handler that the box put in front of the one this test installed.
  const QAccessible::UpdateHandler translate = QAccessible::installUpdateHandler(nullptr);
  QAccessible::installUpdateHandler(translate);
  QVERIFY(translate != &Hear);
  heardEvents.clear();
  if (type == QAccessible::TextInserted) {
    QAccessibleTextInsertEvent event(&box, position, text);
    translate(&event);
  } else if (type == QAccessible::TextRemoved) {
    QAccessibleTextRemoveEvent event(&box, position, text);
    translate(&event);
  } else {
    QAccessibleTextCursorEvent event(&box, position);
    translate(&event);
  }
  QCOMPARE(heardEvents.join(u'|'), heard);
}

void ResultsBoxTest::CharactersOutsideTheMainFontHaveGlyphs_data() {
  QTest::addColumn<QString>("text");
  QTest::newRow("Chinese, from the CJK font") << QStringLiteral("抽号结果");
  QTest::newRow("emoji, from the emoji font") << QStringLiteral("😀🎉");
  QTest::newRow("CJK extension B, from the Han font") << QString::fromUcs4(U"\U00020000\U00020BB7\U0002A6D6", 3);
}

// A character no installed font covers would show as an empty box.
void ResultsBoxTest::CharactersOutsideTheMainFontHaveGlyphs() {
#ifdef Q_OS_WIN
  QSKIP("Windows brings fonts of its own; these are the fonts the Linux package asks for");
#endif
  QFETCH(QString, text);
  const auto window = BuildMainWindow();
  const auto* box = qobject_cast<ResultsBox*>(window->Control(ControlId::编辑框3));
  QTextLayout layout(text, box->document()->defaultFont());
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  for (const QGlyphRun& run : layout.glyphRuns()) {
    for (const quint32 glyph : run.glyphIndexes()) QVERIFY2(glyph != 0, qPrintable(run.rawFont().familyName()));
  }
}

QTEST_MAIN(ResultsBoxTest)
#include "results_box_test.moc"
