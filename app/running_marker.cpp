#include "app/running_marker.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace tavrilo {
namespace {

#if defined(_WIN32)

// Not owned: several copies may run at once, and the mutex exists while any of them holds a
// handle to it. Without the right to open another user's mutex the marker is already there.
void* OpenMarker() { return CreateMutexW(nullptr, FALSE, kRunningMarkerName); }

void CloseMarker(void* handle) {
  if (handle != nullptr) CloseHandle(handle);
}

#else

// Only the Windows installer looks for a running copy.
void* OpenMarker() { return nullptr; }
void CloseMarker(void* /*handle*/) {}

#endif

}  // namespace

RunningMarker::RunningMarker() : handle_(OpenMarker()) {}

RunningMarker::~RunningMarker() { CloseMarker(handle_); }

}  // namespace tavrilo
