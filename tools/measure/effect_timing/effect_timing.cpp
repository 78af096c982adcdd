// Measures the draw effect on the live window: how late each step of the effect runs after
// the moment it is due, how far each pause between two steps overruns its length, and the
// share of one core the process uses while the effect runs.
//   tavrilo-effect-timing [NUMBERS] [Qt options, e.g. -platform xcb]
// A step's moment is taken when the window's step timer delivers its event, right before the
// step runs. CPU time is read with std::clock, which counts the process's CPU time on Linux.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTimer>

#include "engine/draw_run.h"
#include "ui/form_builder.h"
#include "ui/main_window.h"

namespace {

using Clock = tavrilo::DrawRun::Clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct StepMoment {
  Clock::time_point ran;
  Clock::time_point due;
};

// Notes the moment of every step the window's step timer runs, and calls ended once a step
// has ended the draw. A timer event runs a step when the draw's due moment has moved on, or
// the draw has ended, by the time the event has been handled.
class StepWatch final : public QObject {
 public:
  StepWatch(const tavrilo::ui::MainWindow& window, std::function<void()> ended)
      : window_(window), ended_(std::move(ended)) {}
  std::vector<StepMoment> steps;
  int earlyEvents = 0;  // timer events that came before the step was due, and ran none

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Timer && window_.Draw().Running()) {
      Settle();
      pending_ = StepMoment{Clock::now(), window_.Draw().Due()};
      // Runs once the event has been handled.
      QTimer::singleShot(0, this, [this] {
        Settle();
        if (!window_.Draw().Running()) ended_();
      });
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  void Settle() {
    if (!pending_) return;
    if (!window_.Draw().Running() || window_.Draw().Due() != pending_->due) {
      steps.push_back(*pending_);
    } else {
      ++earlyEvents;
    }
    pending_.reset();
  }

  const tavrilo::ui::MainWindow& window_;
  std::function<void()> ended_;
  std::optional<StepMoment> pending_;
};

void PrintSpread(const char* what, const std::vector<double>& values) {
  double sum = 0;
  for (const double v : values) sum += v;
  const auto [least, most] = std::minmax_element(values.begin(), values.end());
  std::printf("%s: min %.3f  mean %.3f  max %.3f\n", what, *least, sum / static_cast<double>(values.size()), *most);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const int numbers = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2;

  auto window = tavrilo::ui::BuildMainWindow();
  tavrilo::ui::HandleWindowCreated(*window);
  tavrilo::ui::ShowCentred(*window);
  window->Controls().count->setText(QString::number(numbers));
  auto* stepTimer = window->findChild<QTimer*>(QStringLiteral("drawStep"));
  if (stepTimer == nullptr) return 1;
  Clock::time_point clickDue;
  std::clock_t cpuStart = 0;
  double cpuMs = 0;
  StepWatch watch(*window, [&] {
    cpuMs = 1000.0 * static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    QCoreApplication::quit();
  });
  stepTimer->installEventFilter(&watch);
  // The window settles on screen before the click.
  QTimer::singleShot(500, [&] {
    cpuStart = std::clock();
    window->Controls().draw->click();
    clickDue = window->Draw().Due() - tavrilo::RollPause(1);
  });
  QApplication::exec();

  const auto& steps = watch.steps;
  if (steps.empty()) return 1;
  std::vector<double> lateness;
  std::vector<double> overruns;
  StepMoment previous{clickDue, clickDue};
  for (const StepMoment& step : steps) {
    lateness.push_back(Ms(step.ran - step.due));
    overruns.push_back(Ms((step.ran - previous.ran) - (step.due - previous.due)));
    previous = step;
  }
  const double wallMs = Ms(steps.back().ran - clickDue);
  const double plannedMs = Ms(steps.back().due - clickDue);
  std::printf("platform %s, %d numbers, %zu pauses\n", qPrintable(QGuiApplication::platformName()), numbers,
              steps.size());
  PrintSpread("step lateness ms", lateness);
  PrintSpread("pause overrun ms", overruns);
  std::printf("effect: %.1f ms wall for %.0f ms of pauses (%.3f ms behind), %.1f ms CPU, %.2f%% of one core\n",
              wallMs, plannedMs, wallMs - plannedMs, cpuMs, 100.0 * cpuMs / wallMs);
  std::printf("timer events that came before a step was due: %d\n", watch.earlyEvents);
  return 0;
}
