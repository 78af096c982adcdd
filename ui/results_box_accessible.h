#pragma once

namespace tavrilo::ui {

// Shows screen readers the results box as the record it holds: its text, offsets, lines
// and reported changes all leave out the soft breaks between its blocks. Safe to call more
// than once; the results box calls it when it is built.
void InstallResultsBoxAccessible();

}  // namespace tavrilo::ui
