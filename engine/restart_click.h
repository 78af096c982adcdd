#pragma once

#include "engine/draw_view.h"

namespace tavrilo {

// The restart button's click: empties the record and takes the count out of the results
// caption. A draw that is running goes on with the empty record.
void HandleRestartClick(DrawView& view);

}  // namespace tavrilo
