#pragma once

#include <QString>

class QWidget;

namespace tavrilo::ui {

// On Windows, has screen readers speak text as a UI Automation notification raised from
// source, which keeps the focus: Qt's bridge there turns a value change whose value is a
// string into a notification event, and ignores the Announcer. Elsewhere it does nothing.
void RaiseUiaNotification(QWidget& source, const QString& text);

}  // namespace tavrilo::ui
