/*
 * Watches the native event stream for X11 property changes on this window's own native window, and
 * queues onChange on the window for each change. The filter is installed in the constructor and
 * removed in the destructor, and it passes every event on unconsumed.
 */
#include "ui/frame_watch.h"

#include <utility>

#include <QCoreApplication>
#include <QMetaObject>
#include <QWidget>

#if __has_include(<xcb/xproto.h>)
#include <xcb/xproto.h>
#define TAVRILO_HAVE_XCB 1
#endif

namespace tavrilo::ui {

FrameWatch::FrameWatch(QWidget& window, std::function<void()> onChange)
    : window_(window), onChange_(std::move(onChange)) {
  QCoreApplication::instance()->installNativeEventFilter(this);
}

FrameWatch::~FrameWatch() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeNativeEventFilter(this);
}

bool FrameWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
#ifdef TAVRILO_HAVE_XCB
  if (eventType != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  // The high bit of response_type marks an event sent by another client, so masking it lets such
  // notifications through as well.
  if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY) return false;
  const auto* change = static_cast<const xcb_property_notify_event_t*>(message);
  // Calling winId() on a widget with no native window would create one, so the attribute check
  // comes first.
  if (!window_.testAttribute(Qt::WA_WState_Created) || change->window != window_.winId()) return false;
  // Qt reads the property after this filter; the callback must see what Qt made of it.
  QMetaObject::invokeMethod(&window_, onChange_, Qt::QueuedConnection);
#else
  Q_UNUSED(eventType);
  Q_UNUSED(message);
#endif
  return false;
}

}  // namespace tavrilo::ui
