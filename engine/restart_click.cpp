#include "engine/restart_click.h"

#include "engine/texts.h"

namespace tavrilo {

void HandleRestartClick(DrawView& view) {
  view.WriteText(ControlId::编辑框3, "");
  view.WriteCaption(ControlId::分组框1, kCaptionResultsHead);
}

}  // namespace tavrilo
