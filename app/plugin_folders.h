#pragma once

namespace tavrilo {

// On Windows, keeps the toolkit from looking in any folder for plugins: every plugin the
// program uses is linked into it, and a folder Qt would search (the prefix it was built for,
// the program's own folder) may hold a library that someone else put there. Elsewhere it
// does nothing, since the system's Qt loads its display and input-method plugins from its
// folders. Call before the application object is built.
void UseLinkedInPluginsOnly();

}  // namespace tavrilo
