#include "app/run_application.h"
#include "app/running_marker.h"

// The platform's entry: the command line is not read. The installer sees the program
// running for as long as the marker lives.
int main() {
  const tavrilo::RunningMarker marker;
  return tavrilo::RunApplication();
}
