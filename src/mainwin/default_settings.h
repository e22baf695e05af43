#pragma once
#include "mainwin/main_window_state.h"

namespace ruvezuv {

// The Linux defaults of the settings, shared by the desktop program and the command line:
//   formulation folder  $RUVEZUV_FORMULATION_FOLDER, else ~/.local/share/ruvezuv-growth/formulation/
//   grid-search trace   $RUVEZUV_TRACE_FILE, else
//   ${XDG_STATE_HOME:-~/.local/state}/ruvezuv-growth/AllVals.txt
Settings DefaultSettings();

}  // namespace ruvezuv
