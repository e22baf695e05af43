#pragma once
#include "mainwin/main_window_state.h"

namespace ruvezuv {

// The table the pop-up menu commands act on is the one pressed last, in any window. These are the
// one place that sets and clears it: a table that goes away (its window unloaded) must not stay the
// active one, or the next command would act on a table that no longer exists.
void TablePressed(MainWindowState& state, TableModel& table);
void TableGone(MainWindowState& state, const TableModel& table);
// The active table, or `fallback` when none is.
TableModel& ActiveTableOr(MainWindowState& state, TableModel& fallback);

}  // namespace ruvezuv
