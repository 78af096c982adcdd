// What a screen reader is told when a click's draw ends, and that telling it changes
// nothing a sighted user sees.
#include <QAbstractButton>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <memory>
#include <cstddef>
#include <string>
#include <string_view>

#include "ui/announcer.h"
#include "ui/draw_announcement.h"
#include "ui/main_window.h"
// moc cannot read the enumerators' non-ASCII names, and needs none of them.
#ifndef Q_MOC_RUN
#include "engine/random.h"
#include "ui/form.h"
#endif

using tavrilo::ui::MainWindow;

namespace {

// Builds, initialises and centres the window as the program does, and returns nullptr when it
// never becomes exposed, which every caller checks with QVERIFY.
std::unique_ptr<MainWindow> Shown() {
  auto window = tavrilo::ui::BuildMainWindow();
  tavrilo::ui::HandleWindowCreated(*window);
  tavrilo::ui::ShowCentred(*window);
  return QTest::qWaitForWindowExposed(window.get()) ? std::move(window) : nullptr;
}

// Looks a form control up by its id and casts it; qobject_cast yields nullptr when the control is
// not of the type Widget.
template <typename Widget>
Widget* Get(const MainWindow& window, tavrilo::ui::ControlId control) {
  return qobject_cast<Widget*>(window.Control(control));
}

}  // namespace

class AnnouncementTest : public QObject {
  Q_OBJECT

 private slots:
  // Each test starts from one fixed seed, so the numbers a click draws are the same on every run.
  void init() {
    tavrilo::ReplaceProcessRandom(std::make_unique<tavrilo::SeededRandom>(20240601));
  }

  void TextNamesTheNumbersOrCountsThem_data() {
    QTest::addColumn<QByteArray>("appended");
    QTest::addColumn<QString>("spoken");
    QTest::newRow("one number") << QByteArray("7/") << QStringLiteral("抽中 7");
    // The smallest int32 is spoken in full, minus sign included.
    QTest::newRow("a negative number") << QByteArray("-2147483648/") << QStringLiteral("抽中 -2147483648");
    QTest::newRow("five numbers, listed in drawing order")
        << QByteArray("3/9/12/20/41/") << QStringLiteral("抽中 5 个：3、9、12、20、41");
    QTest::newRow("ten numbers are still all listed")
        << QByteArray("1/2/3/4/5/6/7/8/9/10/") << QStringLiteral("抽中 10 个：1、2、3、4、5、6、7、8、9、10");
    // Past ten numbers the text gives the count and only the last ten, so of 1 to 11 the first
    // number, 1, is left out.
    QTest::newRow("eleven: the count and the last ten")
        << QByteArray("1/2/3/4/5/6/7/8/9/10/11/") << QStringLiteral("抽中 11 个，最后 10 个：2、3、4、5、6、7、8、9、10、11");
    QTest::newRow("nothing drawn") << QByteArray() << QStringLiteral("没有抽出号码");
  }
  void TextNamesTheNumbersOrCountsThem() {
    QFETCH(QByteArray, appended);
    QFETCH(QString, spoken);
    QCOMPARE(tavrilo::ui::DrawAnnouncement(std::string_view(appended.constData(), static_cast<std::size_t>(appended.size()))), spoken);
  }

  // The record before the click, the range and the count; the announcement must name
  // exactly what the click appended.
  void ClickAnnouncesWhatItAppended_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("count");
    QTest::addColumn<int>("drawn");
    QTest::newRow("one number after text the user typed") << QStringLiteral("名单 abc") << "44" << "1" << 1;
    QTest::newRow("five numbers after earlier draws") << QStringLiteral("7/23/") << "44" << "5" << 5;
    // With 1 and 2 already recorded, the range ending at 2 and no repeats allowed, the pool is
    // empty, so the click appends nothing.
    QTest::newRow("an empty pool draws nothing") << QStringLiteral("1/2/") << "2" << "1" << 0;
  }
  void ClickAnnouncesWhatItAppended() {
    QFETCH(QString, before);
    QFETCH(QString, end);
    QFETCH(QString, count);
    QFETCH(int, drawn);
    const auto window = Shown();
    QVERIFY(window != nullptr);
    auto* box = Get<QPlainTextEdit>(*window, tavrilo::ui::ControlId::编辑框3);
    box->setPlainText(before);
    Get<QLineEdit>(*window, tavrilo::ui::ControlId::编辑框2)->setText(end);
    Get<QLineEdit>(*window, tavrilo::ui::ControlId::编辑框5)->setText(count);
    // With the effect off, the whole batch is drawn inside the click, so the record can be read as
    // soon as the click returns.
    Get<QCheckBox>(*window, tavrilo::ui::ControlId::选择框2)->setChecked(false);
    auto* announcer = window->findChild<tavrilo::ui::Announcer*>();
    QVERIFY(announcer != nullptr);
    // The announcer stays hidden until a draw has been announced.
    QVERIFY(!announcer->isVisible());

    QTest::mouseClick(window->Control(tavrilo::ui::ControlId::按钮1), Qt::LeftButton);

    const QString after = box->toPlainText();
    QVERIFY(after.startsWith(before));
    // Only the text after the earlier record is split, so numbers the user typed or drew before
    // are not counted; SkipEmptyParts drops the empty piece after the final slash.
    QStringList items = after.sliced(before.size()).split(u'/', Qt::SkipEmptyParts);
    QCOMPARE(items.size(), drawn);
    // The expected text is built from the appended items in the order they appear. At most five
    // numbers are drawn here, so the last-ten form checked above never applies.
    const QString expected = drawn == 0   ? QStringLiteral("没有抽出号码")
                             : drawn == 1 ? QStringLiteral("抽中 ") + items.front()
                                          : QStringLiteral("抽中 %1 个：%2").arg(drawn).arg(items.join(u'、'));
    QCOMPARE(announcer->accessibleName(), expected);
    QVERIFY(announcer->isVisible());
  }

  void AnnouncingChangesNothingOnScreen() {
    const auto window = Shown();
    QVERIFY(window != nullptr);
    auto* announcer = window->findChild<tavrilo::ui::Announcer*>();
    QVERIFY(announcer != nullptr);
    // The whole window is grabbed before and after announcing; equal images show that the visible
    // announcer paints nothing of its own.
    const QImage before = window->grab().toImage();
    announcer->Announce(QStringLiteral("抽中 7"));
    QVERIFY(announcer->isVisible());
    QCOMPARE(window->grab().toImage(), before);
    // It takes neither the focus nor clicks meant for what lies around it.
    QCOMPARE(announcer->focusPolicy(), Qt::NoFocus);
    QVERIFY(announcer->testAttribute(Qt::WA_TransparentForMouseEvents));
    // At the announcer's centre childAt must find some other widget, since mouse events pass
    // through the announcer.
    QCOMPARE(window->childAt(announcer->geometry().center()) == announcer, false);
  }
};

// QTEST_MAIN supplies main, creating the application the widgets need and running every private
// slot in turn.
QTEST_MAIN(AnnouncementTest)
#include "announcement_test.moc"
