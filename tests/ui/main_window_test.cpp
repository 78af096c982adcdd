/*
 * Drives the real main window and its results box through Qt's test harness. It checks the built
 * controls against the form table and, separately, against hand-written expectations of what the
 * user sees. It then exercises focus, keys, draws with and without the effect, restart and its
 * undo, closing and quitting mid-draw, label clamping and the results box's byte-level writes.
 * Each test builds a fresh window, usually through Ready, and shows it with ShowCentred before
 * driving it. init gives every test the same seeded generator, and the timing tests watch the
 * effect label through an event filter and a 1 ms poll.
 */
#include "tests/ui/main_window_test.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <string_view>
#include <vector>

#include "engine/draw_run.h"
#include "engine/random.h"
#include "engine/tick_count.h"
#include "ui/form.h"
#include "ui/form_builder.h"
#include "ui/gb18030.h"
#include "ui/main_window.h"
#include "ui/results_box/results_box.h"
#include "tests/support/box_invariants.h"

using namespace tavrilo::ui;

namespace {

// The program times its pauses with a millisecond clock of its own; the test's clock may read
// a millisecond or so apart at either end.
constexpr qint64 kClockSlack = 5;

// A QString of exactly these UTF-16 units, unpaired surrogates included.
QString Units(std::u16string_view units) {
  // Each char16_t is taken as one QChar, a single UTF-16 unit, so lone surrogates survive where a
  // conversion from UTF-8 would lose them.
  return QString(reinterpret_cast<const QChar*>(units.data()), static_cast<qsizetype>(units.size()));
}
// The form table's strings are UTF-8; the explicit length means the view need not end in a null.
QString Utf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// 0x00BBGGRR as the test reads it, independent of the builder.
QColor Rgb(std::uint32_t colour) {
  // Red is the low byte and blue the high one: 0x000000FF reads as pure red.
  return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                static_cast<int>((colour >> 16) & 0xFF));
}

// Builds the window and runs its creation handler but leaves it hidden; tests that send input show
// it through ShownAndActive.
std::unique_ptr<MainWindow> Ready() {
  auto window = BuildMainWindow();
  HandleWindowCreated(*window);
  return window;
}

// Shows the window as the shell does and waits until it is the active window.
bool ShownAndActive(MainWindow& window) {
  ShowCentred(window);
  // Returns false when the window never becomes active within Qt's default wait; focus and key
  // checks need an active window, so callers wrap it in QVERIFY.
  return QTest::qWaitForWindowActive(&window);
}

// The typed pointer the window keeps for control, or nullptr when the handlers use none.
QWidget* TypedControl(const FormControls& controls, ControlId control) {
  // Controls without a typed pointer, such as the transparent captions, fall to the default, and
  // ControlsMatchForm then skips its identity check for them.
  switch (control) {
    case ControlId::分组框1: return controls.resultsGroup;
    case ControlId::编辑框3: return controls.results;
    case ControlId::标签1: return controls.effectLabel;
    case ControlId::选择框2: return controls.effect;
    case ControlId::编辑框5: return controls.count;
    case ControlId::选择框1: return controls.noRepeat;
    case ControlId::按钮2: return controls.restart;
    case ControlId::按钮1: return controls.draw;
    case ControlId::编辑框2: return controls.end;
    case ControlId::编辑框1: return controls.start;
    case ControlId::选择夹1: return controls.tabs;
    default: return nullptr;
  }
}

QString TextOf(QWidget* widget) {
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) return edit->text();
  if (auto* box = qobject_cast<QPlainTextEdit*>(widget)) return box->toPlainText();
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text();
  if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
  if (auto* group = qobject_cast<QGroupBox*>(widget)) return group->title();
  // A tab control reads as the text of its only tab; with any other tab count it reads as empty
  // and cannot match a caption.
  if (auto* tabs = qobject_cast<QTabWidget*>(widget)) return tabs->count() == 1 ? tabs->tabText(0) : QString();
  return {};
}

const char* QtClassOf(const ControlDescriptor& form) {
  switch (form.type) {
    // An edit box maps to QPlainTextEdit or QLineEdit by its multiLine flag, and both kinds of
    // label map to QLabel.
    case ControlType::EditBox: return form.multiLine ? "QPlainTextEdit" : "QLineEdit";
    case ControlType::CheckBox: return "QCheckBox";
    case ControlType::Button: return "QPushButton";
    case ControlType::Label:
    case ControlType::TransLabel: return "QLabel";
    case ControlType::GroupBox: return "QGroupBox";
    case ControlType::Tab: return "QTabWidget";
  }
  // Reached only for a value outside the enumerators; the empty class name then fails the inherits
  // check.
  return "";
}

// A generator that remembers the seeds it is given.
class SeedRecorder final : public tavrilo::RandomSource {
 public:
  // Draws come from a SeededRandom, so numbers follow the same sequence the plain generator would
  // give, while every seed passed in is recorded.
  explicit SeedRecorder(std::uint32_t seed) : inner_(seed) {}
  std::uint64_t Next() override { return inner_.Next(); }
  void Seed(std::uint32_t seed) override {
    seeds.push_back(seed);
    inner_.Seed(seed);
  }
  std::vector<std::uint32_t> seeds;

 private:
  tavrilo::SeededRandom inner_;
};

// One poll's view of the effect label; a sample is kept only when visibility, text or colour has
// changed since the previous one.
struct LabelSample {
  qint64 at;
  bool visible;
  QString text;
  QColor colour;
};

// When the label was first shown, first turned red and first hidden again, taken from the
// events Qt sends while the program makes each change. A poll notices a change only when it
// next runs, which on a loaded machine can be tens of milliseconds late and would shorten a
// measured pause.
class LabelMoments : public QObject {
 public:
  // The filter watches the label for as long as this object lives, which the tests keep on the
  // stack until the effect is over.
  LabelMoments(QLabel& label, const QElapsedTimer& clock) : label_(label), clock_(clock) {
    label.installEventFilter(this);
  }
  qint64 shownAt = -1;
  qint64 redAt = -1;
  qint64 hiddenAt = -1;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Only the first show, the first hide after a show and the first turn to red are recorded;
    // later events leave these moments alone.
    if (event->type() == QEvent::Show && shownAt < 0) shownAt = clock_.elapsed();
    if (event->type() == QEvent::Hide && shownAt >= 0 && hiddenAt < 0) hiddenAt = clock_.elapsed();
    // The colour is read while the palette change event is delivered, so the moment recorded is
    // the one at which the program set it.
    if (event->type() == QEvent::PaletteChange && redAt < 0 &&
        label_.palette().color(QPalette::WindowText) == QColor(Qt::red)) {
      redAt = clock_.elapsed();
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QLabel& label_;
  const QElapsedTimer& clock_;
};

// Long enough for a draw of one number with the effect, on a loaded machine.
constexpr int kOneEffectMs = 10000;

}  // namespace

// The application must not quit when a test closes its window, since later tests still need the
// event loop.
void MainWindowTest::initTestCase() { QGuiApplication::setQuitOnLastWindowClosed(false); }

void MainWindowTest::init() {
  // A fixed seed for each test makes the drawn numbers repeat from run to run.
  tavrilo::ReplaceProcessRandom(std::make_unique<tavrilo::SeededRandom>(20240601));
}

void MainWindowTest::ControlsMatchForm_data() {
  QTest::addColumn<int>("index");
  // One data row per form entry, tagged with the control's name so that a failure names the
  // control.
  for (std::size_t i = 0; i < kControlForms.size(); ++i) {
    const QByteArray tag(kControlForms[i].name.data(), static_cast<qsizetype>(kControlForms[i].name.size()));
    QTest::newRow(tag.constData()) << static_cast<int>(i);
  }
}

void MainWindowTest::ControlsMatchForm() {
  QFETCH(int, index);
  const ControlDescriptor& form = kControlForms[static_cast<std::size_t>(index)];
  const auto window = BuildMainWindow();  // as built, before the creation handler moves the label
  QWidget* widget = window->Control(form.id);
  QVERIFY(widget != nullptr);
  QCOMPARE(widget->objectName(), Utf8(form.name));
  // On failure the message gives the widget's actual Qt class name.
  QVERIFY2(widget->inherits(QtClassOf(form)), widget->metaObject()->className());

  // Controls whose form parent is MainWindow hang off the window itself; all others hang off their
  // parent control.
  QWidget* parent = form.parent == ControlId::MainWindow ? window.get() : window->Control(form.parent);
  QCOMPARE(widget->parentWidget(), parent);
  // The handlers reach the controls they use through typed pointers, each to this very control.
  if (const QWidget* typed = TypedControl(window->Controls(), form.id)) QCOMPARE(typed, widget);
  QCOMPARE(widget->geometry(), QRect(form.left, form.top, form.width, form.height));

  QCOMPARE(TextOf(widget), Utf8(form.text));
  QCOMPARE(widget->accessibleName(), Utf8(form.accessibleName));
  if (auto* box = qobject_cast<QCheckBox*>(widget)) QCOMPARE(box->isChecked(), form.checked);

  auto* tabs = qobject_cast<QTabWidget*>(widget);
  // A tab control's captions are drawn by its tab bar, so the font is read from there.
  const QFont font = tabs != nullptr ? tabs->tabBar()->font() : widget->font();
  // A negative fontHeight is a pixel height at normal weight, so -16 means 16 pixels; otherwise
  // the control keeps the application font.
  if (form.fontHeight < 0) {
    QCOMPARE(font.pixelSize(), -form.fontHeight);
    QCOMPARE(font.weight(), QFont::Normal);
  } else {
    QCOMPARE(font, QApplication::font());
  }

  const bool edit = form.type == ControlType::EditBox;
  if (form.textColour) {
    // kDefaultColour in the table means black for text and the platform's window colour for
    // backgrounds.
    const QColor expected = *form.textColour == kDefaultColour ? QColor(Qt::black) : Rgb(*form.textColour);
    // Edit boxes colour their text and fill through the Text and Base roles, while all other
    // controls use WindowText and Window.
    QCOMPARE(widget->palette().color(edit ? QPalette::Text : QPalette::WindowText), expected);
  }
  if (form.background) {
    const QColor expected = *form.background == kDefaultColour
                                ? QApplication::palette().color(QPalette::Window)
                                : Rgb(*form.background);
    QCOMPARE(widget->palette().color(edit ? QPalette::Base : QPalette::Window), expected);
  }
  if (form.type == ControlType::Label || form.type == ControlType::TransLabel) {
    QCOMPARE(widget->autoFillBackground(), form.opaque);
  }

  // isVisibleTo is taken relative to the unshown window, so it reads the form's visible flag
  // without showing anything.
  QCOMPARE(widget->isVisibleTo(window.get()), form.visible);
  // A tab stop is any focus policy that includes TabFocus; the tab bar itself must never take
  // focus by Tab.
  QCOMPARE(bool(widget->focusPolicy() & Qt::TabFocus), form.tabStop);
  if (tabs != nullptr) QVERIFY(!(tabs->tabBar()->focusPolicy() & Qt::TabFocus));

  // The first of two siblings in the form lies above the second.
  for (std::size_t next = static_cast<std::size_t>(index) + 1; next < kControlForms.size(); ++next) {
    // Only the next sibling with the same parent is checked before the break; comparing each such
    // pair down the table covers the whole stacking order.
    if (kControlForms[next].parent != form.parent) continue;
    // children() runs from the bottom of the stack to the top, so the earlier control of the pair
    // must have the higher index.
    const QObjectList& stack = parent->children();  // bottom to top
    QVERIFY(stack.indexOf(widget) > stack.indexOf(window->Control(kControlForms[next].id)));
    break;
  }
}

// What the user sees of each control, stated from the window's description rather than from
// the form table, so that a mistyped caption, a shifted rectangle or a wrong colour in the
// table itself shows up here. Rectangles are in the window's client area: the controls on
// the tab control sit 8 pixels lower than in their parent, the results box 240 + 16 down.
void MainWindowTest::WindowShowsWhatTheUserSees_data() {
  QTest::addColumn<int>("control");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QRect>("clientRect");
  QTest::addColumn<QString>("textColour");  // "black", or "" where the platform decides
  QTest::addColumn<QString>("background");  // "white", "button face", "none" or "" (platform)
  const auto row = [](const char* tag, ControlId control, const char* text, QRect rect, const char* textColour,
                      const char* background) {
    QTest::newRow(tag) << static_cast<int>(control) << QString::fromUtf8(text) << rect << QString(textColour)
                       << QString(background);
  };
  row("分组框1 results group box", ControlId::分组框1, "结果  ", {0, 240, 448, 176}, "black", "button face");
  row("编辑框3 results box", ControlId::编辑框3, "", {8, 256, 432, 152}, "black", "white");
  // The effect label is checked as built, before the creation handler moves it, so it still lies
  // beyond the window's 448-pixel-wide client area.
  row("标签1 effect label, off to the right", ControlId::标签1, "", {570, 104, 224, 192}, "black", "button face");
  row("选择框2 effect check box", ControlId::选择框2, "摇号特效", {328, 128, 104, 32}, "black", "");
  row("编辑框5 count field", ControlId::编辑框5, "1", {240, 128, 48, 32}, "black", "white");
  row("透明标签4 unit caption", ControlId::透明标签4, "个", {296, 120, 56, 48}, "black", "none");
  row("透明标签3 count caption", ControlId::透明标签3, "每次抽取:", {168, 120, 80, 48}, "black", "none");
  row("选择框1 no-repeat check box", ControlId::选择框1, "不允许重复", {56, 128, 104, 32}, "black", "");
  row("按钮2 restart button", ControlId::按钮2, "重新开始", {280, 192, 96, 40}, "", "");
  row("按钮1 draw button", ControlId::按钮1, "随机抽号", {96, 168, 136, 64}, "", "");
  row("编辑框2 end field", ControlId::编辑框2, "44", {288, 64, 80, 48}, "black", "white");
  row("透明标签2 end caption", ControlId::透明标签2, "结束:", {224, 64, 56, 48}, "black", "none");
  row("编辑框1 start field", ControlId::编辑框1, "1", {128, 64, 80, 48}, "black", "white");
  row("透明标签1 start caption", ControlId::透明标签1, "开始:", {64, 64, 56, 48}, "black", "none");
  row("选择夹1 tab control", ControlId::选择夹1, "自定义随机抽号", {0, 8, 448, 232}, "", "");
}

void MainWindowTest::WindowShowsWhatTheUserSees() {
  QFETCH(int, control);
  QFETCH(QString, text);
  QFETCH(QRect, clientRect);
  QFETCH(QString, textColour);
  QFETCH(QString, background);
  const auto window = BuildMainWindow();  // as built, before the creation handler moves the label
  QWidget* widget = window->Control(static_cast<ControlId>(control));
  QVERIFY(widget != nullptr);
  QCOMPARE(TextOf(widget), text);
  // mapTo turns the widget's origin into window coordinates, so nested controls are all compared
  // in one frame.
  QCOMPARE(QRect(widget->mapTo(window.get(), QPoint(0, 0)), widget->size()), clientRect);

  // Edit boxes are recognised here by their Qt class rather than by the form table, which keeps
  // this check independent of the table.
  const bool edit = qobject_cast<QLineEdit*>(widget) != nullptr || qobject_cast<QPlainTextEdit*>(widget) != nullptr;
  if (textColour == "black") {
    QCOMPARE(widget->palette().color(edit ? QPalette::Text : QPalette::WindowText), QColor(Qt::black));
  }
  const QColor painted = widget->palette().color(edit ? QPalette::Base : QPalette::Window);
  // Rows with an empty background leave the colour to the platform and check nothing.
  if (background == "white") QCOMPARE(painted, QColor(Qt::white));
  if (background == "button face") QCOMPARE(painted, QApplication::palette().color(QPalette::Window));
  if (qobject_cast<QLabel*>(widget) != nullptr) {
    // The effect label fills its rectangle; the transparent labels let the page show through.
    QCOMPARE(widget->autoFillBackground(), background != "none");
  }
}

void MainWindowTest::WindowShowsCentredAtFormOuterSize() {
  const auto window = Ready();
  // Ready leaves the window hidden; ShowCentred by itself must show it.
  QVERIFY(!window->isVisible());
  ShowCentred(*window);
  QVERIFY(QTest::qWaitForWindowExposed(window.get()));

  QCOMPARE(window->windowTitle(), QStringLiteral("Tavrilo"));
  // The outer frame, decorations included, is fixed at 455 by 444, and equal minimum and maximum
  // sizes stop any resizing.
  QCOMPARE(window->frameGeometry().size(), QSize(455, 444));
  QCOMPARE(window->minimumSize(), window->maximumSize());
  const QRect screen = window->screen()->geometry();
  // Centred by integer halving: a 1920 by 1080 screen puts the frame at (1465 / 2, 636 / 2), that
  // is (732, 318).
  QCOMPARE(window->frameGeometry().topLeft(),
           screen.topLeft() + QPoint((screen.width() - 455) / 2, (screen.height() - 444) / 2));
  QVERIFY(QTest::qWaitForWindowActive(window.get()));
  // The start field takes the focus when the window becomes active.
  QCOMPARE(QApplication::focusWidget(), window->Control(ControlId::编辑框1));
  const Qt::WindowFlags flags = window->windowFlags();
  QVERIFY(flags & Qt::WindowMinimizeButtonHint);
  QVERIFY(flags & Qt::WindowCloseButtonHint);
  QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
}

void MainWindowTest::WindowCreatedSeedsAndHidesLabelOverTabs() {
  // The two draws that precede the seed, from a generator in the same state.
  tavrilo::ReplaceProcessRandom(std::make_unique<tavrilo::SeededRandom>(99));
  // Two draws from a generator seeded 99 repeat what the creation handler draws before it seeds;
  // their sum is later taken off the recorded seed.
  const std::int64_t first = tavrilo::RandomBetween(123456, 976345);
  const std::int64_t second = tavrilo::RandomBetween(123456, 976345);
  auto recorder = std::make_unique<SeedRecorder>(99);
  SeedRecorder* seeds = recorder.get();
  tavrilo::ReplaceProcessRandom(std::move(recorder));

  const auto window = BuildMainWindow();
  // The tick count is read on either side of the handler and cut to 32 bits through int32, the
  // same way as the seed.
  const auto before = static_cast<std::uint32_t>(static_cast<std::int32_t>(tavrilo::TickCount()));
  HandleWindowCreated(*window);
  const auto after = static_cast<std::uint32_t>(static_cast<std::int32_t>(tavrilo::TickCount()));

  QVERIFY(!window->Draw().Running());
  QCOMPARE(seeds->seeds.size(), std::size_t{1});
  // The seed minus the two draws, taken modulo 2^32, gives the ticks the handler used. Subtracting
  // before from both sides keeps the range check right even if the tick count wraps between the
  // two readings.
  const std::uint32_t ticks = seeds->seeds[0] - static_cast<std::uint32_t>(first + second);
  QVERIFY(ticks - before <= after - before);

  auto* label = window->Controls().effectLabel;
  // The creation handler moves the effect label over the tab page and hides it.
  QCOMPARE(label->geometry(), QRect(0, 28, 448, 212));
  QVERIFY(!label->isVisibleTo(window.get()));
  QCOMPARE(window->Controls().tabs->currentIndex(), 0);
  QCOMPARE(window->Controls().resultsGroup->title(), QStringLiteral("结果  "));
}

void MainWindowTest::TabOrderFollowsFormAndWraps() {
  const auto window = Ready();
  QVERIFY(ShownAndActive(*window));
  const ControlId order[] = {ControlId::编辑框1, ControlId::编辑框2, ControlId::按钮1,   ControlId::按钮2,
                             ControlId::选择框1, ControlId::编辑框5, ControlId::选择框2, ControlId::编辑框3};
  constexpr int n = static_cast<int>(std::size(order));
  window->Control(order[0])->setFocus(Qt::TabFocusReason);
  // Tab moves forward through all n controls and wraps: step % n makes the n-th step land back on
  // order[0].
  for (int step = 1; step <= n; ++step) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), window->Control(order[step % n]));
  }
  for (int step = 1; step <= n; ++step) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    // Shift+Tab walks back the other way: step 1 lands on order[n - 1] and step n on order[0].
    QCOMPARE(QApplication::focusWidget(), window->Control(order[(n - step) % n]));
  }
}

void MainWindowTest::FocusReturnsAfterReactivation() {
  const auto window = Ready();
  QVERIFY(ShownAndActive(*window));
  window->Controls().restart->setFocus(Qt::TabFocusReason);

  // A second top-level window takes the activation away, so the main window must give the focus
  // back to its restart button once it is active again.
  QWidget other;
  other.show();
  other.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&other));
  window->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(window.get()));
  QCOMPARE(QApplication::focusWidget(), window->Controls().restart);
}

void MainWindowTest::KeysTriggerNoWindowAction_data() {
  QTest::addColumn<uint>("focus");
  QTest::addColumn<int>("key");
  QTest::addColumn<QString>("before");
  QTest::addColumn<QString>("after");
  const auto id = [](ControlId control) { return static_cast<uint>(control); };
  // Enter on a focused push button must not click it: the record stays empty and no draw starts.
  QTest::newRow("Enter on the draw button draws nothing") << id(ControlId::按钮1) << int(Qt::Key_Return) << "" << "";
  QTest::newRow("Enter on the restart button keeps the record")
      << id(ControlId::按钮2) << int(Qt::Key_Return) << "7/" << "7/";
  QTest::newRow("Esc keeps the window open") << id(ControlId::编辑框1) << int(Qt::Key_Escape) << "7/" << "7/";
  QTest::newRow("F1 opens nothing") << id(ControlId::编辑框1) << int(Qt::Key_F1) << "7/" << "7/";
  // In the multi-line results box, Enter inserts a line break rather than pressing any button.
  QTest::newRow("Enter in the results box breaks the line")
      << id(ControlId::编辑框3) << int(Qt::Key_Return) << "7/" << "7/\n";
}

void MainWindowTest::KeysTriggerNoWindowAction() {
  QFETCH(uint, focus);
  QFETCH(int, key);
  QFETCH(QString, before);
  QFETCH(QString, after);
  const auto window = Ready();
  QVERIFY(ShownAndActive(*window));
  auto* box = window->Controls().results;
  box->setPlainText(before);
  box->moveCursor(QTextCursor::End);
  QWidget* target = window->Control(static_cast<ControlId>(focus));
  target->setFocus(Qt::TabFocusReason);

  QTest::keyClick(target, static_cast<Qt::Key>(key));
  // A short wait lets anything the key queued run before the checks.
  QTest::qWait(20);
  QCOMPARE(box->toPlainText(), after);
  QVERIFY_BOX_INVARIANTS(*box);
  // A draw with the effect would append only later: none may have started.
  QVERIFY(!window->Draw().Running());
  QVERIFY(window->isVisible());
  // The window must neither close nor lose the activation.
  QCOMPARE(QApplication::activeWindow(), window.get());
}

void MainWindowTest::DrawWithoutEffectFillsRecordAndCaption() {
  const auto window = Ready();
  QVERIFY(ShownAndActive(*window));
  // With the range 1 to 3, a count of 4 and no repeats, three numbers empty the pool and the
  // fourth draw finds nothing.
  window->Controls().end->setText(QStringLiteral("3"));
  window->Controls().count->setText(QStringLiteral("4"));
  // The check box is clicked, not set, just as the user turns the effect off.
  QTest::mouseClick(window->Controls().effect, Qt::LeftButton);
  QVERIFY(!window->Controls().effect->isChecked());

  QTest::mouseClick(window->Controls().draw, Qt::LeftButton);

  // No repeats in 1 ... 3: the three numbers in some order, then the empty pool ends the batch.
  const QStringList items = window->Controls().results->toPlainText().split(u'/');
  // Splitting "a/b/c/" at each slash gives four pieces, the last of them empty.
  QCOMPARE(items.size(), 4);
  QCOMPARE(items.last(), QString());
  QCOMPARE((std::set<QString>(items.begin(), items.end() - 1)), (std::set<QString>{"1", "2", "3"}));
  QVERIFY_BOX_INVARIANTS(*window->Controls().results);
  QCOMPARE(window->Controls().resultsGroup->title(), QStringLiteral("抽号结果  已抽取:3个"));
  QVERIFY(!window->Controls().effectLabel->isVisible());
  QVERIFY(!window->Draw().Running());
}

void MainWindowTest::RestartClearsRecordAndCaptionOnly() {
  const auto window = Ready();
  QVERIFY(ShownAndActive(*window));
  window->Controls().results->setPlainText(QStringLiteral("7/23/"));
  window->Controls().start->setText(QStringLiteral("5"));

  QTest::mouseClick(window->Controls().restart, Qt::LeftButton);

  // Restart empties the record and resets the caption but leaves the fields and check boxes as
  // they were.
  QCOMPARE(window->Controls().results->toPlainText(), QString());
  QVERIFY_BOX_INVARIANTS(*window->Controls().results);
  QCOMPARE(window->Controls().resultsGroup->title(), QStringLiteral("抽号结果"));
  QCOMPARE(window->Controls().start->text(), QStringLiteral("5"));
  QCOMPARE(window->Controls().end->text(), QStringLiteral("44"));
  QCOMPARE(window->Controls().count->text(), QStringLiteral("1"));
  QVERIFY(window->Controls().noRepeat->isChecked());
  QVERIFY(window->Controls().effect->isChecked());
}

void MainWindowTest::UndoingRestartBringsBackCaptionWithRecord_data() {
  QTest::addColumn<int>("drawn");      // numbers drawn before the restart; 0: a typed record
  QTest::addColumn<QString>("typed");  // typed into the emptied box before undoing
  QTest::newRow("three drawn: the count as it stood comes back") << 3 << QString();
  QTest::newRow("typing after the restart is undone first, then the restart") << 3 << QStringLiteral("x");
  QTest::newRow("a typed record never drawn from: the form's caption comes back") << 0 << QString();
}

void MainWindowTest::UndoingRestartBringsBackCaptionWithRecord() {
  QFETCH(int, drawn);
  QFETCH(QString, typed);
  const auto window = Ready();
  QVERIFY(ShownAndActive(*window));
  const FormControls& controls = window->Controls();
  // With the effect off, each draw completes inside its click.
  QTest::mouseClick(controls.effect, Qt::LeftButton);
  if (drawn > 0) {
    controls.count->setText(QString::number(drawn));
    QTest::mouseClick(controls.draw, Qt::LeftButton);
  } else {
    // A typed record has never set a drawn count, so the caption is still the form's own.
    controls.results->setPlainText(QStringLiteral("名单/"));
  }
  const QString record = controls.results->toPlainText();
  const QString caption = controls.resultsGroup->title();
  if (drawn > 0) QCOMPARE(caption, QStringLiteral("抽号结果  已抽取:%1个").arg(drawn));
  const QString bare = QStringLiteral("抽号结果");
  const auto shows = [&](const QString& text, const QString& title) {
    return controls.results->toPlainText() == text && controls.resultsGroup->title() == title;
  };

  QTest::mouseClick(controls.restart, Qt::LeftButton);
  QVERIFY(shows(QString(), bare));
  // The undo and redo keys go to the results box, whose undo history holds the restart.
  controls.results->setFocus();
  if (!typed.isEmpty()) {
    QTest::keyClicks(controls.results, typed);
    // The zero wait lets the typing settle as a step of its own, which the Ctrl+Z below then takes
    // back alone.
    QTest::qWait(0);
    QTest::keyClick(controls.results, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(shows(QString(), bare));
  }
  // One undo step brings back both, redo takes both away again, and so on.
  QTest::keyClick(controls.results, Qt::Key_Z, Qt::ControlModifier);
  QVERIFY(shows(record, caption));
  QTest::keyClick(controls.results, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  QVERIFY(shows(QString(), bare));
  QTest::keyClick(controls.results, Qt::Key_Z, Qt::ControlModifier);
  QVERIFY(shows(record, caption));
  // A draw ends the history; the caption it writes counts on from the record brought back.
  controls.count->setText(QStringLiteral("1"));
  QTest::mouseClick(controls.draw, Qt::LeftButton);
  // With 3 drawn, the caption reads 4; for the typed record "名单/", max(0, 1) + 1 gives 2.
  QCOMPARE(controls.resultsGroup->title(), QStringLiteral("抽号结果  已抽取:%1个").arg(std::max(drawn, 1) + 1));
  QTest::keyClick(controls.results, Qt::Key_Z, Qt::ControlModifier);
  // Ctrl+Z after the draw changes nothing, so the caption keeps the count the draw wrote.
  QCOMPARE(controls.resultsGroup->title(), QStringLiteral("抽号结果  已抽取:%1个").arg(std::max(drawn, 1) + 1));
}

void MainWindowTest::DrawKeepsForeignCharactersAndCaret() {
  const auto window = Ready();
  QVERIFY(ShownAndActive(*window));
  QTest::mouseClick(window->Controls().effect, Qt::LeftButton);
  auto* box = window->Controls().results;
  // An emoji and a CJK extension B character lie outside code page 936; a no-break space
  // would turn into a plain one if the record were read back through toPlainText.
  const QString typed = QStringLiteral("😀抽\u00A0\U00020000 7/\n");
  box->setPlainText(typed);
  QTextCursor caret = box->textCursor();
  // Position 2 lies just after the emoji, which takes two UTF-16 units.
  caret.setPosition(2);
  box->setTextCursor(caret);

  QTest::mouseClick(window->Controls().draw, Qt::LeftButton);
  QVERIFY_BOX_INVARIANTS(*box);
  QTest::mouseClick(window->Controls().draw, Qt::LeftButton);
  QVERIFY_BOX_INVARIANTS(*box);

  // toRawText keeps the no-break space as typed; paragraph separators are turned back into
  // newlines to compare with the typed text.
  const QString record = box->document()->toRawText().replace(QChar::ParagraphSeparator, u'\n');
  QVERIFY2(record.startsWith(typed), qPrintable(record));
  // Two draws of one number each add exactly two slashes after the typed text.
  QCOMPARE(record.mid(typed.size()).count(u'/'), 2);
  QCOMPARE(box->textCursor().position(), 2);
  // Two draws give a count of 3, so the typed text counts toward the total.
  QCOMPARE(window->Controls().resultsGroup->title(), QStringLiteral("抽号结果  已抽取:3个"));
}

void MainWindowTest::DrawWithEffectRollsShowsRedResultAndHides() {
  const auto window = Ready();
  QVERIFY(ShownAndActive(*window));
  auto* label = window->Controls().effectLabel;
  auto* draw = window->Controls().draw;
  auto* restart = window->Controls().restart;
  auto* box = window->Controls().results;
  box->setPlainText(QStringLiteral("7/23/"));

  std::vector<LabelSample> samples;
  bool labelCoversDraw = false;
  bool clickedAgain = false;
  bool restarted = false;
  QElapsedTimer clock;
  // Moments come from the label's events and samples from the 1 ms poll, both measured on one
  // clock started just before the click.
  const LabelMoments moments(*label, clock);
  QTimer poll;
  // A precise 1 ms timer keeps each poll sample close to the change it records.
  poll.setTimerType(Qt::PreciseTimer);
  poll.setInterval(1);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    LabelSample now{clock.elapsed(), label->isVisible(), label->text(), label->palette().color(QPalette::WindowText)};
    // An unchanged poll returns early, so each sample marks a change.
    if (!samples.empty()) {
      const LabelSample& last = samples.back();
      if (last.visible == now.visible && last.text == now.text && last.colour == now.colour) return;
    }
    samples.push_back(now);
    if (now.visible && !labelCoversDraw) {
      // Once the label shows, it must lie over the draw button's centre, so the covered button
      // cannot be clicked.
      labelCoversDraw = window->childAt(draw->mapTo(window.get(), draw->rect().center())) == label;
    }
    if (!now.text.isEmpty() && !clickedAgain) {
      clickedAgain = true;
      // A second click on the draw button while the numbers roll; the final record shows that it
      // added nothing.
      QTest::mouseClick(draw, Qt::LeftButton);
    }
    if (now.colour == QColor(Qt::red) && !restarted) {
      restarted = true;
      restart->setFocus(Qt::TabFocusReason);
      // Restart is pressed with Space once the result turns red, while the effect still holds the
      // result on screen.
      QTest::keyClick(restart, Qt::Key_Space);
    }
  });
  clock.start();
  poll.start();
  QTest::mouseClick(draw, Qt::LeftButton);
  // The poll keeps sampling until the run ends, for at most kOneEffectMs.
  QTRY_VERIFY_WITH_TIMEOUT(!window->Draw().Running(), kOneEffectMs);
  poll.stop();

  QVERIFY(!label->isVisible());
  QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::black));
  QVERIFY(labelCoversDraw);
  QVERIFY(clickedAgain);
  QVERIFY(restarted);

  const auto find = [&](auto predicate) {
    // Gives the index of the first sample that meets the predicate, or samples.size() when none
    // does.
    return static_cast<std::size_t>(std::find_if(samples.begin(), samples.end(), predicate) - samples.begin());
  };
  const auto shown = find([](const LabelSample& s) { return s.visible; });
  const auto firstRoll = find([](const LabelSample& s) { return !s.text.isEmpty(); });
  const auto result = find([](const LabelSample& s) { return s.colour == QColor(Qt::red); });
  // The label must show first, then a rolling number, then the red result, all within the samples
  // taken.
  QVERIFY(shown < firstRoll && firstRoll < result && result < samples.size());
  std::int64_t rollingMs = 0;
  // The whole rolling time is the sum of the pauses for rolls 1 to kRollCount.
  for (int k = 1; k <= tavrilo::kRollCount; ++k) rollingMs += tavrilo::RollPause(k).count();
  // Each step keeps its place in the effect's schedule, counted from the moment the label
  // showed: a step may run late, never early. Each is measured to an exact moment, or to a
  // poll that can only be late, so a slow machine never makes a step look early.
  QVERIFY(moments.shownAt >= 0 && moments.redAt >= 0 && moments.hiddenAt >= 0);
  const qint64 firstPause = samples[firstRoll].at - moments.shownAt;
  const qint64 untilResult = moments.redAt - moments.shownAt;
  const qint64 untilHidden = moments.hiddenAt - moments.shownAt;
  // Each bound allows kClockSlack because the program's millisecond clock and QElapsedTimer may
  // differ a little at each end.
  QVERIFY2(firstPause >= tavrilo::RollPause(1).count() - kClockSlack, qPrintable(QString::number(firstPause)));
  QVERIFY2(untilResult >= rollingMs - kClockSlack, qPrintable(QString::number(untilResult)));
  QVERIFY2(untilHidden >= rollingMs + tavrilo::kResultShow.count() - kClockSlack,
           qPrintable(QString::number(untilHidden)));

  // Rolling numbers 1 ... 44 in black; the fifth is replaced by the result before it shows.
  const auto rolls = result - firstRoll;
  // Repeated numbers and rolls that fall between polls add no sample, so fewer than four may be
  // seen, but never none.
  QVERIFY(rolls >= 1 && rolls <= 4);
  for (auto i = firstRoll; i < result; ++i) {
    const int position = samples[i].text.toInt();
    QVERIFY(samples[i].visible && position >= 1 && position <= 44);
    QCOMPARE(samples[i].colour, QColor(Qt::black));
  }
  const int drawn = samples[result].text.toInt();
  QVERIFY(drawn >= 1 && drawn <= 44);

  // The restart during the result cleared "7/23/"; the second click added nothing.
  QCOMPARE(box->toPlainText(), QString::number(drawn) + u'/');
  QVERIFY_BOX_INVARIANTS(*box);
  // The count starts again from the record the restart cleared, so it reads 1.
  QCOMPARE(window->Controls().resultsGroup->title(), QStringLiteral("抽号结果  已抽取:1个"));
}

void MainWindowTest::CloseDuringEffectEndsBatchQuietly() {
  const auto window = Ready();
  QVERIFY(ShownAndActive(*window));
  auto* label = window->Controls().effectLabel;
  bool closed = false;
  bool drawEndedAtClose = false;
  QTimer poll;
  poll.setInterval(1);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    // The first poll that finds the label visible closes the window and checks at once whether the
    // draw has stopped.
    if (label->isVisible() && !closed) {
      closed = true;
      window->close();
      drawEndedAtClose = !window->Draw().Running();
    }
  });
  poll.start();
  QTest::mouseClick(window->Controls().draw, Qt::LeftButton);
  QTRY_VERIFY(closed);
  poll.stop();

  QVERIFY(!window->isVisible());
  // The draw ends at the close instead of running the 2.55 s effect to its end, and the
  // number it was drawing is never recorded.
  QVERIFY(drawEndedAtClose);
  // The wait spans RollPause(1) for every roll plus kResultShow, giving any step still scheduled
  // time to write.
  QTest::qWait(static_cast<int>((tavrilo::RollPause(1) * tavrilo::kRollCount + tavrilo::kResultShow).count()));
  QCOMPARE(window->Controls().results->toPlainText(), QString());
  // The caption is still the form's own, so no draw ever wrote a count.
  QCOMPARE(window->Controls().resultsGroup->title(), QStringLiteral("结果  "));
}

void MainWindowTest::ClickHandlesNoEventsAndEffectRunsOnTimer_data() {
  QTest::addColumn<bool>("effect");
  QTest::newRow("effect off: the whole draw inside the click") << false;
  QTest::newRow("effect on: the click starts the draw, events are handled while it runs") << true;
}

// The click handler never handles events itself: with the effect off it draws the whole
// batch before any other event is seen; with the effect on it only starts the draw, which
// then runs on while the window handles its events.
void MainWindowTest::ClickHandlesNoEventsAndEffectRunsOnTimer() {
  QFETCH(bool, effect);
  const auto window = Ready();
  QVERIFY(ShownAndActive(*window));
  window->Controls().effect->setChecked(effect);
  auto* box = window->Controls().results;
  bool handled = false;
  bool handledWhileDrawing = false;
  // A zero-delay timer fires only once the event loop runs again, so it cannot have fired by the
  // time click() returns.
  QTimer::singleShot(0, [&] {
    handled = true;
    handledWhileDrawing = window->Draw().Running();
  });

  // click() calls the handler directly, without a mouse event, and returns only after the handler
  // does.
  window->Controls().draw->click();

  QVERIFY(!handled);
  QCOMPARE(window->Draw().Running(), effect);
  // The count is 1: with the effect off the number is already appended, while with it on nothing
  // is appended yet.
  QCOMPARE(box->toPlainText().count(u'/'), effect ? 0 : 1);
  QVERIFY_BOX_INVARIANTS(*box);
  QCOMPARE(window->Controls().effectLabel->isVisible(), effect);
  // The effect starts with a blank label and no number yet.
  QCOMPARE(window->Controls().effectLabel->text(), QString());
  QTRY_VERIFY(handled);
  QCOMPARE(handledWhileDrawing, effect);
  QTRY_VERIFY_WITH_TIMEOUT(!window->Draw().Running(), kOneEffectMs);
  QCOMPARE(box->toPlainText().count(u'/'), 1);
  QVERIFY_BOX_INVARIANTS(*box);
}

// A quit request during the effect ends the event loop with code 0 at once; Qt's quit closes
// the window first, which ends the draw.
void MainWindowTest::QuitDuringEffectReachesMainLoop() {
  const auto window = Ready();
  QVERIFY(ShownAndActive(*window));
  QTimer click;
  click.setSingleShot(true);
  QObject::connect(&click, &QTimer::timeout, [&] { window->Controls().draw->click(); });
  QTimer quit;
  quit.setSingleShot(true);
  // The quit fires 30 ms after the click, while the effect is still running.
  QObject::connect(&quit, &QTimer::timeout, [] { QCoreApplication::quit(); });
  QTimer guard;
  guard.setSingleShot(true);
  // If the quit never ends the loop, the guard exits with 7 after 10 s, so the code check fails
  // instead of the test hanging.
  QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(7); });
  click.start(0);
  quit.start(30);
  guard.start(10000);

  QElapsedTimer clock;
  clock.start();
  // Runs the application's own event loop, so the quit ends the main loop itself.
  const int code = QCoreApplication::exec();

  QCOMPARE(code, 0);
  QVERIFY(!window->isVisible());
  QVERIFY(!window->Draw().Running());
  // Under 2 s shows that the loop ended at the quit rather than after the effect had run.
  QVERIFY(clock.elapsed() < 2000);
  QCOMPARE(window->Controls().results->toPlainText(), QString());
}

void MainWindowTest::LabelPlacementIsClamped_data() {
  QTest::addColumn<QRect>("written");
  QTest::addColumn<QRect>("expected");
  QTest::newRow("inside the limits unchanged") << QRect(-5, 28, 448, 212) << QRect(-5, 28, 448, 212);
  // Each coordinate is held to -32627..32627 and each size to 0..32627: x -40000 becomes -32627
  // and height 32628 becomes 32627.
  QTest::newRow("beyond the limits clamped") << QRect(-40000, 40000, 40000, 32628)
                                             << QRect(-32627, 32627, 32627, 32627);
  // Negative sizes give an empty rectangle at the given position.
  QTest::newRow("negative size becomes empty") << QRect(0, 0, -3, -1) << QRect(0, 0, 0, 0);
}

void MainWindowTest::LabelPlacementIsClamped() {
  QFETCH(QRect, written);
  QFETCH(QRect, expected);
  const auto window = Ready();
  QLabel* label = window->Controls().effectLabel;
  // PlaceControl takes the position and the size as four separate values.
  PlaceControl(*label, written.x(), written.y(), written.width(), written.height());
  QCOMPARE(label->geometry(), expected);
}

void MainWindowTest::ResultsBoxWriteKeepsCaret_data() {
  QTest::addColumn<QString>("before");
  QTest::addColumn<int>("anchor");
  QTest::addColumn<int>("position");
  QTest::addColumn<QString>("written");
  QTest::addColumn<int>("expectedAnchor");
  QTest::addColumn<int>("expectedPosition");
  QTest::newRow("append keeps a caret inside") << "7/23/" << 2 << 2 << "7/23/5/" << 2 << 2;
  QTest::newRow("append keeps a caret at the end") << "7/23/" << 5 << 5 << "7/23/5/" << 5 << 5;
  QTest::newRow("append keeps a selection") << "7/23/" << 4 << 1 << "7/23/5/" << 4 << 1;
  // After the whole text is replaced, a caret at 3 stays at 3, since it still lies within the six
  // new characters.
  QTest::newRow("replacement keeps the caret where it fits") << "7/23/" << 3 << 3 << "abcdef" << 3 << 3;
  // An empty box has no place to keep the caret except 0.
  QTest::newRow("clearing moves the caret to the start") << "7/23/" << 5 << 5 << "" << 0 << 0;
  // A CR LF pair reads as a single line break; the check below turns CR LF into LF before
  // comparing.
  QTest::newRow("appended line breaks read back as written") << "7/" << 1 << 1 << "7/\r\n5/\n" << 1 << 1;
}

void MainWindowTest::ResultsBoxWriteKeepsCaret() {
  QFETCH(QString, before);
  QFETCH(int, anchor);
  QFETCH(int, position);
  QFETCH(QString, written);
  QFETCH(int, expectedAnchor);
  QFETCH(int, expectedPosition);
  ResultsBox box;
  box.resize(200, 60);
  box.setPlainText(before);
  QTextCursor caret = box.textCursor();
  caret.setPosition(anchor);
  caret.setPosition(position, QTextCursor::KeepAnchor);
  box.setTextCursor(caret);

  // The box is written with the text's GB18030 bytes, the encoding the record is read and written
  // in.
  box.WriteBytes(ToGb18030(written));

  QCOMPARE(box.toPlainText(), QString(written).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  // The box's bytes must re-encode the text it shows, so the next read gives the engine what the
  // user sees.
  QCOMPARE(box.Bytes(), ToGb18030(box.toPlainText()));
  QVERIFY_BOX_INVARIANTS(box);
  QCOMPARE(box.textCursor().anchor(), expectedAnchor);
  QCOMPARE(box.textCursor().position(), expectedPosition);
  // Only emptying the box can be taken back.
  QCOMPARE(box.document()->isUndoAvailable(), written.isEmpty());
}

void MainWindowTest::ResultsBoxWriteKeepsScroll_data() {
  QTest::addColumn<bool>("extends");
  QTest::newRow("append") << true;
  QTest::newRow("replacement") << false;
}

void MainWindowTest::ResultsBoxWriteKeepsScroll() {
  QFETCH(bool, extends);
  ResultsBox box;
  box.resize(200, 60);
  QString lines;
  for (int i = 0; i < 100; ++i) lines += QString::number(i) + QStringLiteral("/\n");
  box.setPlainText(lines);
  box.show();
  QVERIFY(QTest::qWaitForWindowExposed(&box));
  // Moving to the end scrolls to the bottom, and setting the bar to 10 then gives a scroll
  // position the write must keep.
  box.moveCursor(QTextCursor::End);  // scrolls to the bottom
  box.verticalScrollBar()->setValue(10);

  // An append adds "5/" after all the lines; a replacement puts "x\n" before them, so the text
  // changes from its very start.
  box.WriteBytes(ToGb18030(extends ? lines + QStringLiteral("5/") : QStringLiteral("x\n") + lines));

  QCOMPARE(box.verticalScrollBar()->value(), 10);
  // In both cases the caret keeps its numeric position, lines.size() units into the text.
  QCOMPARE(box.textCursor().position(), static_cast<int>(lines.size()));
  QVERIFY_BOX_INVARIANTS(box);
}

void MainWindowTest::ResultsBoxWriteAtHalfCharacters_data() {
  QTest::addColumn<QString>("before");
  QTest::addColumn<bool>("append");  // written goes after the box's own bytes, as a draw writes
  QTest::addColumn<QByteArray>("written");
  QTest::addColumn<QString>("expected");
  // A lone surrogate left in the text stays in place when a draw appends after it.
  QTest::newRow("draw after a lone high surrogate keeps it") << Units(u"a\xD83D") << true << QByteArray("5/") << Units(u"a\xD83D" "5/");
  QTest::newRow("draw after a lone low surrogate keeps it") << Units(u"a\xDE00") << true << QByteArray("5/") << Units(u"a\xDE00" "5/");
  // A lead byte with no trail byte decodes to nothing, so only "7/" is shown.
  QTest::newRow("lone lead byte ending a record is dropped") << Units(u"x") << false << QByteArray("7/\x81") << Units(u"7/");
  QTest::newRow("appended lone lead byte is dropped") << Units(u"7/") << true << QByteArray("\x81") << Units(u"7/");
  QTest::newRow("appended cut four-byte code is dropped") << Units(u"7/") << true << QByteArray("\x81\x30\x81") << Units(u"7/");
}

void MainWindowTest::ResultsBoxWriteAtHalfCharacters() {
  QFETCH(QString, before);
  QFETCH(bool, append);
  QFETCH(QByteArray, written);
  QFETCH(QString, expected);
  // A draw reads the record before it appends to it; the box gives the same text whether its
  // bytes were read before or not.
  for (const bool readFirst : {true, false}) {
    ResultsBox box;
    box.setPlainText(before);
    // The first pass reads the bytes first, as a draw does; the second appends without reading.
    if (readFirst) box.Bytes();

    if (append) {
      box.AppendBytes(written.toStdString());
    } else {
      box.WriteBytes(written.toStdString());
    }

    // The raw document text is compared, so each UTF-16 unit, surrogates included, is checked as
    // it is stored.
    QCOMPARE(box.document()->toRawText(), expected);
    QVERIFY_BOX_INVARIANTS(box);
    // The bytes the next draw reads are those of the text the box now shows.
    QCOMPARE(box.Bytes(), ToGb18030(expected));
  }
}

void MainWindowTest::ResultsBoxInputStaysWithinLimit_data() {
  QTest::addColumn<QString>("before");
  QTest::addColumn<bool>("selectAll");
  QTest::addColumn<QString>("typed");  // typed key by key
  QTest::addColumn<QString>("pasted");
  QTest::addColumn<QString>("expected");
  // With an 8-byte limit, "1234567/" is full, so one more byte is refused.
  QTest::newRow("typing into a full box is refused") << "1234567/" << false << "8" << "" << "1234567/";
  QTest::newRow("Enter into a full box is refused") << "1234567/" << false << "\n" << "" << "1234567/";
  // Select-all lets the typing replace all 8 bytes, so "x" fits.
  QTest::newRow("typing over a selection may refill it") << "1234567/" << true << "x" << "" << "x";
  // From "123/", four of the five keys fit: 4 + 4 = 8 bytes, and the "8" is refused.
  QTest::newRow("typing stops at the limit") << "123/" << false << "45678" << "" << "123/4567";
}

void MainWindowTest::ResultsBoxInputStaysWithinLimit() {
  QFETCH(QString, before);
  QFETCH(bool, selectAll);
  QFETCH(QString, typed);
  QFETCH(QString, pasted);
  QFETCH(QString, expected);
  ResultsBox box;
  // A limit of 8 bytes keeps the rows short.
  box.SetMaxBytes(8);
  box.setPlainText(before);
  box.moveCursor(QTextCursor::End);
  if (selectAll) box.selectAll();

  // Each character is a key press of its own, so the limit applies after every key; a newline is
  // sent as Return.
  for (const QChar c : typed) {
    if (c == u'\n') {
      QTest::keyClick(&box, Qt::Key_Return);
    } else {
      QTest::keyClicks(&box, QString(c));
    }
  }
  if (!pasted.isEmpty()) {
    QGuiApplication::clipboard()->setText(pasted);
    box.paste();
  }

  QCOMPARE(box.toPlainText(), expected);
  // The box's bytes never exceed the limit, whatever a row feeds in.
  QVERIFY(box.Bytes().size() <= box.MaxBytes());
  QVERIFY_BOX_INVARIANTS(box);
}

// QTEST_MAIN supplies main, creating the QApplication and running every private slot of the test
// class.
QTEST_MAIN(MainWindowTest)
