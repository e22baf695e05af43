#include "mainwin/active_table.h"

namespace ruvezuv {

void TablePressed(MainWindowState& state, TableModel& table) {
    state.ActiveGrid = &table;
}

void TableGone(MainWindowState& state, const TableModel& table) {
    if (state.ActiveGrid == &table)
        state.ActiveGrid = nullptr;
}

TableModel& ActiveTableOr(MainWindowState& state, TableModel& fallback) {
    return state.ActiveGrid ? *state.ActiveGrid : fallback;
}

}  // namespace ruvezuv
