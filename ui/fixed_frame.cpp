/*
 * Sets a fixed-size dialog frame on Windows only; elsewhere does nothing.
 */
#include "ui/fixed_frame.h"

#include <QWidget>

namespace tavrilo::ui {

void UseFixedFrame([[maybe_unused]] QWidget& window) {
#ifdef Q_OS_WIN
  window.setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
#endif
}

}  // namespace tavrilo::ui
