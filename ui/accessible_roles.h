#pragma once

namespace tavrilo::ui {

// Gives screen readers the roles Qt cannot infer from the widget classes: the main
// window is a top-level frame, not a filler, an Announcer is a notification, and a tab bar
// holds its tabs but not the scroll buttons it keeps out of sight; the results box reads as
// its record (InstallResultsBoxAccessible). Safe to call more than once; call it before the
// first window is built.
void InstallAccessibleRoles();

}  // namespace tavrilo::ui
