/*
 * Empties the results record, then drops the drawn count from the results caption.
 */
#include "engine/restart_click.h"

namespace tavrilo {

void HandleRestartClick(DrawView& view) {
  view.ClearRecord();
  view.ClearDrawnCount();
}

}  // namespace tavrilo
