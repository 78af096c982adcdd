#pragma once

namespace tavrilo {

// The name of the mutex that every running copy of the program holds on Windows; the
// installer and the uninstaller look for it and refuse to change anything while it exists.
// "Global\" puts it where a copy run by any user in any session can be seen.
inline constexpr wchar_t kRunningMarkerName[] = L"Global\\io.github.tavrilo.Tavrilo.Running";

// Marks the program as running for as long as the object lives: on Windows it opens the
// named mutex kRunningMarkerName (creating it if this is the first copy); elsewhere it does
// nothing. Never fails: a marker that cannot be made leaves the program running unmarked.
class RunningMarker {
 public:
  RunningMarker();
  ~RunningMarker();
  RunningMarker(const RunningMarker&) = delete;
  RunningMarker& operator=(const RunningMarker&) = delete;

 private:
  void* handle_ = nullptr;
};

}  // namespace tavrilo
