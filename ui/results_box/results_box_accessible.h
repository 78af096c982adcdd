#pragma once

namespace tavrilo::ui {

// Shows screen readers the results box as the record it holds: its text, offsets, lines
// and reported changes all leave out the soft breaks between its blocks. Safe to call more
// than once; InstallAccessibleRoles calls it, and so does each results box, for a box built
// on its own while no screen reader listens.
void InstallResultsBoxAccessible();

}  // namespace tavrilo::ui
