#pragma once

#include <functional>

#include <QAbstractNativeEventFilter>
#include <QByteArray>

class QWidget;

namespace tavrilo::ui {

// Calls onChange, from the event loop, after the window manager has changed a property of
// window's X11 window: its frame extents, its state. Qt reports a new frame only when the
// window also moves or resizes, and a window manager may add or remove the frame around a
// window that stays where it is. Elsewhere than on X11 it never calls.
class FrameWatch final : public QAbstractNativeEventFilter {
 public:
  FrameWatch(QWidget& window, std::function<void()> onChange);
  ~FrameWatch() override;
  FrameWatch(const FrameWatch&) = delete;
  FrameWatch& operator=(const FrameWatch&) = delete;

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  QWidget& window_;
  std::function<void()> onChange_;
};

}  // namespace tavrilo::ui
