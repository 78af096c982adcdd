#pragma once

class QCoreApplication;

namespace tavrilo {

// Installs Qt's own Simplified Chinese texts for its widgets (the edit boxes' context
// menus, for one), which are built into the program. Returns false when they cannot be
// loaded; the widgets then keep Qt's English texts.
bool InstallWidgetTranslations(QCoreApplication& app);

}  // namespace tavrilo
