#pragma once

#include <memory>
#include <optional>

#include <QDeadlineTimer>
#include <QPoint>
#include <QWidget>

// moc cannot read the enumerators' non-ASCII names, and needs none of them.
#ifndef Q_MOC_RUN
#include "engine/control_id.h"
#include "ui/form_builder.h"
#endif

namespace tavrilo::ui {

class Announcer;
class FrameWatch;

// Tavrilo's one window: the fifteen controls of the form, the draw button wired to the
// draw batch and the restart button to HandleRestartClick. Its outer size, frame included,
// stays that of the form whatever frame the window manager draws, and it refuses to be
// maximised or made full screen.
class MainWindow : public QWidget {
  Q_OBJECT

 public:
  ~MainWindow() override;

  // The control with that identifier, or nullptr for the window's own identifier or an
  // identifier outside the form.
  QWidget* Control(ControlId control) const;
  // The controls the handlers use, typed; they live as long as the window.
  const FormControls& Controls() const { return controls_; }
  // True once the window has been closed; a batch that is still pausing then ends.
  bool Closed() const { return closed_; }

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  MainWindow();
  void OnDrawClicked();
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
  std::unique_ptr<FrameWatch> frameWatch_;
  // Where the frame last stood in the normal state, to return to after a refused state.
  std::optional<QPoint> restingPlace_;
  // Until then a refused state is being left, and the window returns to its resting place.
  static constexpr int kReturnMs = 1000;
  QDeadlineTimer returnUntil_;
  bool closed_ = false;

  friend std::unique_ptr<MainWindow> BuildMainWindow();
  friend void ShowCentred(MainWindow& window);
};

// Builds the window hidden from the form, its buttons connected to their handlers. Throws
// std::runtime_error when the form cannot be built.
std::unique_ptr<MainWindow> BuildMainWindow();

// The creation handler, run once after building and before the window is first shown:
// clears DrawBusy, seeds the random generator from the tick count and two draws, lays the
// effect label over the tab control, hides it and selects tab 1 (that is, tab 0).
void HandleWindowCreated(MainWindow& window);

// Shows the window in its normal state, its outer rectangle centred on its screen, and
// activates it.
void ShowCentred(MainWindow& window);

}  // namespace tavrilo::ui
