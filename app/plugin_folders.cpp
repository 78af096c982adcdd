/*
 * On Windows, empties the toolkit's plugin search list; elsewhere changes nothing.
 */
#include "app/plugin_folders.h"

#include <QCoreApplication>

namespace tavrilo {

void UseLinkedInPluginsOnly() {
#ifdef Q_OS_WIN
  QCoreApplication::setLibraryPaths({});
#endif
}

}  // namespace tavrilo
