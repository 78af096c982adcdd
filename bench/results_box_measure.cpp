// Measures the results box on the live window, offscreen or on any other Qt platform:
//  - the main thread's CPU time of a draw click (effect off, repeats allowed), a keystroke,
//    a paste, a scroll, a caret move and a word move (Ctrl+Right), with the box holding
//    about 10 KB, 50 KB and 100 KB of "n/" text, of Chinese text and of text with spaces,
//    each beside the same operation on an empty box (medians, events handled and the window
//    painted);
//  - a 1,000-number draw into a box holding 90,000 bytes against the same draw into an
//    empty box, also with the box's bytes not yet read since the box last changed;
//  - with --soak ROUNDS, memory over rounds of a 3,000-number draw, 重新开始, undo and redo;
//  - with --compare SEQUENCES, the box against a plain edit given the same random keys (see
//    tests/support/box_beside_plain_edit.h): SEQUENCES sequences of --keys keys each (60),
//    seeded from --seed on (1), one seed a sequence; the first difference is printed with
//    its seed, which --compare 1 --seed SEED replays, and the exit status is then 1;
//  - with --mixed SESSIONS, the same with draws, with and without the effect, and restarts
//    among the keys (tests/support/box_beside_plain_edit.h), --keys steps a session.
//  The soak and the comparisons check the box's invariants after every step.
//   results_box_measure [--soak ROUNDS | --compare SEQUENCES | --mixed SESSIONS]
//                       [--seed FIRST] [--keys KEYS] [Qt options, e.g. -platform xcb]
#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTextCursor>

#include "ui/form.h"
#include "ui/gb18030.h"
#include "ui/main_window.h"
#include "ui/results_box/results_box.h"
#include "tests/support/box_beside_plain_edit.h"

namespace {

using tavrilo::ui::ControlId;
using tavrilo::ui::MainWindow;
using tavrilo::ui::ResultsBox;

double ThreadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Handles what the operation left pending, paints included.
void Settle() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Main-thread CPU time of operation and of the events it leaves, median of some runs.
double Measure(const std::function<void()>& prepare, const std::function<void()>& operation, int runs = 7) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    prepare();
    Settle();
    const double start = ThreadCpuMs();
    operation();
    Settle();
    times.push_back(ThreadCpuMs() - start);
  }
  return Median(times);
}

enum class Kind { Numbers, Chinese, Spaces };

// About bytes of text of that kind, in GB18030 bytes.
std::string MakeText(Kind kind, std::size_t bytes) {
  std::string text;
  if (kind == Kind::Chinese) {
    static const char* const kWords[] = {"抽号", "结果", "开始", "自定义", "随机"};
    std::string utf8;
    for (int i = 0; text.size() + 6 <= bytes; ++i) {
      utf8 += kWords[i % 5];
      if (i % 64 == 63) {
        text += tavrilo::ui::ToGb18030(QString::fromUtf8(utf8));
        utf8.clear();
      }
      if (text.size() + utf8.size() * 2 / 3 + 6 > bytes) break;
    }
    text += tavrilo::ui::ToGb18030(QString::fromUtf8(utf8));
    return text;
  }
  const char separator = kind == Kind::Numbers ? '/' : ' ';
  for (int n = 1;; ++n) {
    const std::string item = std::to_string(n % 44 + 1) + separator;
    if (text.size() + item.size() > bytes) break;
    text += item;
  }
  return text;
}

class Bench {
 public:
  Bench() : window_(tavrilo::ui::BuildMainWindow()) {
    tavrilo::ui::HandleWindowCreated(*window_);
    tavrilo::ui::ShowCentred(*window_);
    box_ = qobject_cast<ResultsBox*>(window_->Control(ControlId::编辑框3));
    qobject_cast<QCheckBox*>(window_->Control(ControlId::选择框1))->setChecked(false);
    qobject_cast<QCheckBox*>(window_->Control(ControlId::选择框2))->setChecked(false);
    SetCount(1);
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  }

  void SetCount(int count) {
    qobject_cast<QLineEdit*>(window_->Control(ControlId::编辑框5))->setText(QString::number(count));
  }
  void Fill(const std::string& bytes) {
    box_->WriteBytes(bytes);
    Settle();
  }
  void Draw() { qobject_cast<QAbstractButton*>(window_->Control(ControlId::按钮1))->click(); }
  void Restart() { qobject_cast<QAbstractButton*>(window_->Control(ControlId::按钮2))->click(); }
  void CaretToEnd() {
    box_->setFocus();
    box_->moveCursor(QTextCursor::End);
  }
  void Key(int key, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(box_, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(box_, &release);
  }
  ResultsBox& Box() { return *box_; }

 private:
  std::unique_ptr<MainWindow> window_;
  ResultsBox* box_ = nullptr;
};

struct Operation {
  const char* name;
  std::function<void(Bench&)> prepare;
  std::function<void(Bench&)> run;
};

std::vector<Operation> Operations() {
  return {
      {"draw click", [](Bench& b) { b.SetCount(1); }, [](Bench& b) { b.Draw(); }},
      {"keystroke", [](Bench& b) { b.CaretToEnd(); }, [](Bench& b) { b.Key(Qt::Key_1, QStringLiteral("1")); }},
      {"paste", [](Bench& b) { b.CaretToEnd(); QGuiApplication::clipboard()->setText(QStringLiteral("12/")); },
       [](Bench& b) { b.Box().paste(); }},
      {"scroll", [](Bench& b) { b.Box().verticalScrollBar()->setValue(b.Box().verticalScrollBar()->maximum() / 2); },
       [](Bench& b) {
         QScrollBar* bar = b.Box().verticalScrollBar();
         bar->setValue(bar->value() + 3);
       }},
      {"caret move", [](Bench& b) { b.CaretToEnd(); b.Box().moveCursor(QTextCursor::Up); },
       [](Bench& b) { b.Key(Qt::Key_Up, QString()); }},
      // Chinese text is one word from end to end, and the move goes all the way.
      {"word move", [](Bench& b) { b.CaretToEnd(); b.Box().moveCursor(QTextCursor::Start); },
       [](Bench& b) { b.Key(Qt::Key_Right, QString(), Qt::ControlModifier); }},
  };
}

void PrintTable(Bench& bench) {
  // Leaves room for the operations that add text.
  constexpr std::size_t kRoom = 64;
  const struct {
    const char* name;
    Kind kind;
  } kinds[] = {{"n/", Kind::Numbers}, {"Chinese", Kind::Chinese}, {"spaces", Kind::Spaces}};
  std::printf("Main-thread CPU ms per operation, median of 7 (empty box -> filled box)\n");
  std::printf("%-8s %8s", "text", "bytes");
  for (const Operation& op : Operations()) std::printf(" | %-19s", op.name);
  std::printf("\n");
  std::vector<double> empty;
  for (const Operation& op : Operations()) {
    empty.push_back(Measure([&] { bench.Fill(""); op.prepare(bench); }, [&] { op.run(bench); }));
  }
  for (const auto& kind : kinds) {
    for (const std::size_t size : {10000u, 50000u, 100000u}) {
      const std::string text = MakeText(kind.kind, size - kRoom);
      std::printf("%-8s %8zu", kind.name, text.size());
      std::size_t i = 0;
      for (const Operation& op : Operations()) {
        const auto prepare = [&] {
          if (bench.Box().Bytes() != text) bench.Fill(text);
          op.prepare(bench);
        };
        const double filled = Measure(prepare, [&] { op.run(bench); });
        std::printf(" | %7.2f -> %8.2f", empty[i++], filled);
      }
      std::printf("\n");
      std::fflush(stdout);
    }
  }
}

void PrintDrawRatio(Bench& bench) {
  const std::string full = MakeText(Kind::Numbers, 90000);
  bench.SetCount(1000);
  const double empty = Measure([&] { bench.Fill(""); }, [&] { bench.Draw(); }, 5);
  // Grown by appends, as draws grow it: the box knows its bytes.
  const double filled = Measure([&] { bench.Fill(""); bench.Fill(full); }, [&] { bench.Draw(); }, 5);
  // Replaced whole, as after an edit of the user's: the draw reads the bytes afresh.
  const double unread = Measure([&] { bench.Fill("1/"); bench.Fill(full); }, [&] { bench.Draw(); }, 5);
  std::printf("1,000-number draw, effect off: empty box %.2f ms, %zu-byte box %.2f ms, ratio %.2f\n", empty,
              full.size(), filled, filled / empty);
  std::printf("  the same box with its bytes not read yet %.2f ms, ratio %.2f\n", unread, unread / empty);
  bench.SetCount(1);
}

long RssKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

// False, with a message, where the box breaks an invariant.
bool Soak(Bench& bench, int rounds) {
  bench.Fill("");
  bench.SetCount(3000);
  std::printf("Soak: rounds of a 3,000-number draw, 重新开始, undo, redo\n");
  std::printf("%6s %10s %14s\n", "round", "RSS KiB", "heap in use KiB");
  for (int round = 1; round <= rounds; ++round) {
    bench.Draw();
    bench.Restart();
    bench.Box().undo();
    bench.Box().redo();
    Settle();
    if (const QString broken = bench.Box().CheckInvariants(); !broken.isEmpty()) {
      std::printf("round %d: the box %s\n", round, qPrintable(broken));
      return false;
    }
    if (round == 1 || round == 20 || round % 100 == 0 || round == rounds) {
      const struct mallinfo2 heap = mallinfo2();
      // Large blocks, such as the document's text buffer, are mapped apart from the arena.
      std::printf("%6d %10ld %14zu\n", round, RssKiB(), (heap.uordblks + heap.hblkhd) / 1024);
      std::fflush(stdout);
    }
  }
  return true;
}

// Runs sequences of random keys from seed first on; false after the first difference.
// With mixed, sessions of keys and draws (MixedWorkload).
bool Compare(long long sequences, std::uint64_t first, int keys, bool mixed) {
  QElapsedTimer took;
  took.start();
  for (long long i = 0; i < sequences; ++i) {
    const std::uint64_t seed = first + static_cast<std::uint64_t>(i);
    const QString difference = mixed ? tavrilo::testing::MixedWorkload(seed, keys)
                                     : tavrilo::testing::CompareRandomKeys(seed, keys);
    if (!difference.isEmpty()) {
      std::printf("%s\n", qPrintable(difference));
      return false;
    }
  }
  const auto from = static_cast<unsigned long long>(first);
  const auto to = from + static_cast<unsigned long long>(sequences) - 1;
  std::printf("%lld %s of %d %s, seeds %llu to %llu: no difference (%.0f s)\n", sequences,
              mixed ? "sessions" : "sequences", keys, mixed ? "steps" : "keys", from, to,
              static_cast<double>(took.elapsed()) / 1000.);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  int soakRounds = 0;
  long long sequences = 0;
  bool mixed = false;
  std::uint64_t seed = 1;
  int keys = 60;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--soak") == 0) soakRounds = std::atoi(argv[i + 1]);
    if (std::strcmp(argv[i], "--compare") == 0) sequences = std::atoll(argv[i + 1]);
    if (std::strcmp(argv[i], "--mixed") == 0) {
      sequences = std::atoll(argv[i + 1]);
      mixed = true;
    }
    if (std::strcmp(argv[i], "--seed") == 0) seed = std::strtoull(argv[i + 1], nullptr, 10);
    if (std::strcmp(argv[i], "--keys") == 0) keys = std::atoi(argv[i + 1]);
  }
  if (sequences > 0) return Compare(sequences, seed, keys, mixed) ? 0 : 1;
  Bench bench;
  if (soakRounds > 0) return Soak(bench, soakRounds) ? 0 : 1;
  PrintTable(bench);
  PrintDrawRatio(bench);
  return 0;
}
