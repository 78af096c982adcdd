/*
 * Raises an accessibility value-change event carrying text from source only in Windows builds;
 * other platforms compile it to nothing.
 */
#include "ui/uia_notification.h"

#include <QAccessible>
#include <QWidget>

namespace tavrilo::ui {

void RaiseUiaNotification([[maybe_unused]] QWidget& source, [[maybe_unused]] const QString& text) {
#ifdef Q_OS_WIN
  QAccessibleValueChangeEvent event(&source, text);
  QAccessible::updateAccessibility(&event);
#endif
}

}  // namespace tavrilo::ui
