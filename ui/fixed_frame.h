#pragma once

class QWidget;

namespace tavrilo::ui {

// On Windows, gives the top-level window a fixed-size frame before it is first shown: no
// sizing border and no maximise button (so no maximise from the title bar either), minimise
// and close kept. Elsewhere it does nothing: the fixed size alone tells an X11 window manager
// the same.
void UseFixedFrame(QWidget& window);

}  // namespace tavrilo::ui
