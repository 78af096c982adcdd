#pragma once

#include "engine/draw_view.h"

namespace tavrilo {

// The restart button's click: empties the record (the results box) and sets the group box
// caption to "抽号结果". It ignores DrawBusy: during a batch's effect the batch goes on with
// the empty record.
void HandleRestartClick(DrawView& view);

}  // namespace tavrilo
