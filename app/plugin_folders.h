#pragma once

namespace tavrilo {

// On Windows, leaves the program's own folder as the only one where the toolkit looks for
// plugins: every plugin the program uses is linked into it, and the other folders Qt would
// search (the prefix it was built for, which names a folder anyone may create on Windows,
// and those in QT_PLUGIN_PATH) may hold a library that someone else put there. Elsewhere it
// does nothing, since the system's Qt loads its display and input-method plugins from its
// folders. Call before the application object is built, which adds the program's folder.
void UseLinkedInPluginsOnly();

}  // namespace tavrilo
