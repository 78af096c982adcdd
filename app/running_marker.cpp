#include "app/running_marker.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace tavrilo {

#if defined(_WIN32)

// Not owned: several copies may run at once, and the mutex exists while any of them holds a
// handle to it. Without the right to open another user's mutex the marker is already there.
RunningMarker::RunningMarker() : handle_(CreateMutexW(nullptr, FALSE, kRunningMarkerName)) {}

RunningMarker::~RunningMarker() {
  if (handle_ != nullptr) CloseHandle(handle_);
}

#else

RunningMarker::RunningMarker() = default;
RunningMarker::~RunningMarker() = default;

#endif

}  // namespace tavrilo
