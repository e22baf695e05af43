#include <gtest/gtest.h>

#include "mainwin/active_table.h"

namespace ruvezuv {
namespace {

TEST(ActiveTable, ThePressedTableIsActiveUntilItGoesAway) {
    MainWindowState state;
    TableModel diet(2, 2), trial(2, 2), fallback(2, 2);
    EXPECT_EQ(&ActiveTableOr(state, fallback), &fallback);
    TablePressed(state, trial);
    EXPECT_EQ(&ActiveTableOr(state, fallback), &trial);
    TableGone(state, diet);  // another table going away changes nothing
    EXPECT_EQ(state.ActiveGrid, &trial);
    TablePressed(state, diet);
    EXPECT_EQ(state.ActiveGrid, &diet);
    TableGone(state, diet);
    EXPECT_EQ(state.ActiveGrid, nullptr);
    EXPECT_EQ(&ActiveTableOr(state, fallback), &fallback);
}

}  // namespace
}  // namespace ruvezuv
