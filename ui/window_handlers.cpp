#include <algorithm>
#include <cmath>
#include <cstdint>

#include <QLabel>
#include <QRect>
#include <QTabWidget>

#include "engine/random.h"
#include "engine/tick_count.h"
#include "ui/form_builder.h"
#include "ui/main_window.h"

namespace tavrilo::ui {

namespace {

constexpr int kPositionLimit = 32627;

// A double-precision result used as an integer: truncated toward zero to 64 bits, of which
// the low 32 are kept.
std::uint32_t LowBits(double value) { return static_cast<std::uint32_t>(static_cast<std::int64_t>(std::trunc(value))); }

std::int32_t AsInt32(double value) { return static_cast<std::int32_t>(LowBits(value)); }

}  // namespace

void HandleWindowCreated(MainWindow& window) {
  const auto ticks = static_cast<std::int32_t>(TickCount());
  // Both draws come from the generator as it is before seeding.
  const std::int64_t first = RandomBetween(123456, 976345);
  const std::int64_t second = RandomBetween(123456, 976345);
  SeedRandom(LowBits(static_cast<double>(ticks) + static_cast<double>(first) + static_cast<double>(second)));

  const FormControls& controls = window.Controls();
  // The label's position is inside the tab control while the tab control's is inside the
  // window, so the label lands 20 pixels below the tab control's own top.
  const QRect tabs = controls.tabs->geometry();
  PlaceControl(*controls.effectLabel, tabs.left(), AsInt32(tabs.top() + 20.0), tabs.width(),
               AsInt32(tabs.height() - 20.0));
  controls.effectLabel->hide();
  // Tab 1, limited to the tabs there are.
  if (controls.tabs->count() > 0) controls.tabs->setCurrentIndex(std::min(1, controls.tabs->count() - 1));
}

void PlaceControl(QWidget& control, int left, int top, int width, int height) {
  control.setGeometry(std::clamp(left, -kPositionLimit, kPositionLimit), std::clamp(top, -kPositionLimit, kPositionLimit),
                      std::clamp(width, 0, kPositionLimit), std::clamp(height, 0, kPositionLimit));
}

}  // namespace tavrilo::ui
