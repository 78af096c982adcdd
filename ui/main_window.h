#pragma once

#include <memory>
#include <optional>

#include <QDeadlineTimer>
#include <QPoint>
#include <QWidget>

#include "engine/draw_run.h"
#include "ui/live_draw_view.h"
// moc cannot read the enumerators' non-ASCII names, and needs none of them.
#ifndef Q_MOC_RUN
#include "ui/form.h"
#include "ui/form_builder.h"
#endif

class QTimer;

namespace tavrilo::ui {

class Announcer;
class FrameWatch;

// Tavrilo's one window: the fifteen controls of the form, the draw button wired to a draw
// run and the restart button to HandleRestartClick. Its outer size, frame included, stays
// that of the form whatever frame the window manager draws, and it refuses to be maximised
// or made full screen.
class MainWindow : public QWidget {
  Q_OBJECT

 public:
  ~MainWindow() override;

  // The control with that identifier, or nullptr for the window's own identifier or an
  // identifier outside the form.
  QWidget* Control(ControlId control) const;
  // The controls the handlers use, typed; they live as long as the window.
  const FormControls& Controls() const { return controls_; }
  // The draw that a click on the draw button starts. One runs at a time; closing the window
  // ends it where it stands.
  const DrawRun& Draw() const { return draw_; }

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  MainWindow();
  void OnDrawClicked();
  void OnStepDue();
  // After a step of the draw: waits for the next one, or says what the draw appended.
  void AfterStep();
  void OnRestartClicked();
  // Sizes the client area so that, with the frame the window manager reports, the outer
  // rectangle has the form's size.
  void KeepOuterSize();
  // After the window manager changed the window's state or frame: leaves a maximised or
  // full-screen state, keeps the outer size and, where the window fits, brings it whole
  // onto the screen.
  void KeepShape();
  // The window's rectangle with the frame the window manager reports now.
  QRect OuterRect() const;

  Announcer* announcer_;  // tells screen readers what a click drew; made before the form
  FormControls controls_;
  LiveDrawView drawView_;
  DrawRun draw_;
  QTimer* stepTimer_;  // runs the draw's next step when it is due
  std::unique_ptr<FrameWatch> frameWatch_;
  // Where the frame last stood in the normal state, to return to after a refused state.
  std::optional<QPoint> restingPlace_;
  // Until then a refused state is being left, and the window returns to its resting place.
  static constexpr int kReturnMs = 1000;
  QDeadlineTimer returnUntil_;

  friend std::unique_ptr<MainWindow> BuildMainWindow();
  friend void ShowCentred(MainWindow& window);
};

// Builds the window hidden from the form, its buttons connected to their handlers. Throws
// std::runtime_error when the form cannot be built.
std::unique_ptr<MainWindow> BuildMainWindow();

// The creation handler, run once after building and before the window is first shown:
// seeds the random generator from the tick count and two draws, lays the effect label over
// the tab control, hides it and selects tab 1 (that is, tab 0).
void HandleWindowCreated(MainWindow& window);

// Moves and sizes control as the creation handler places the effect label: left and top
// limited to -32627 ... 32627, width and height to 0 ... 32627.
void PlaceControl(QWidget& control, int left, int top, int width, int height);

// Shows the window in its normal state, its outer rectangle centred on its screen, and
// activates it.
void ShowCentred(MainWindow& window);

}  // namespace tavrilo::ui
