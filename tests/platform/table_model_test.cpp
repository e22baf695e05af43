#include "platform/table_model.h"

#include <gtest/gtest.h>

namespace ruvezuv {
namespace {

TEST(TableModelTest, ResizeKeepsTheCellsThatStayInside) {
    TableModel grid(3, 3);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            grid.setText(r, c, std::to_string(10 * r + c));
        }
    }
    grid.setBackground(1, 1, kPressNext);
    grid.setColWidth(1, 900);
    grid.resize(4, 2);
    EXPECT_EQ(grid.rows(), 4);
    EXPECT_EQ(grid.cols(), 2);
    EXPECT_EQ(grid.text(2, 1), "21");
    EXPECT_EQ(grid.text(0, 0), "0");
    EXPECT_EQ(grid.text(3, 0), "");
    EXPECT_EQ(grid.text(0, 2), "");  // dropped column
    EXPECT_EQ(grid.background(1, 1), kPressNext);
    EXPECT_EQ(grid.colWidth(1), 900);

    grid.setCols(3);
    EXPECT_EQ(grid.text(0, 2), "");  // a widened column starts empty, not with the old text
    EXPECT_EQ(grid.text(1, 0), "10");
}

TEST(TableModelTest, OutsideTheGridReadsEmptyAndWritesNothing) {
    TableModel grid(2, 2);
    grid.setText(0, 0, "a");
    const auto revision = grid.revision();
    grid.setText(-1, 0, "x");
    grid.setText(2, 0, "x");
    grid.setText(0, 2, "x");
    grid.setBackground(5, 5, kWhite);
    grid.setColWidth(-1, 100);
    EXPECT_EQ(grid.revision(), revision);
    EXPECT_EQ(grid.text(5, 5), "");
    EXPECT_EQ(grid.background(-1, 0), kWindowBackground);
    EXPECT_EQ(grid.alignment(9, 9), CellAlign::Default);
    EXPECT_EQ(grid.colWidth(7), 0);
    EXPECT_EQ(grid.text(0, 0), "a");

    grid.resize(-3, -1);
    EXPECT_EQ(grid.rows(), 0);
    EXPECT_EQ(grid.cols(), 0);
    EXPECT_EQ(grid.text(0, 0), "");
}

TEST(TableModelTest, ChangesBumpTheRevisionAndSelectionBoundsAreOrdered) {
    TableModel grid(4, 4);
    auto revision = grid.revision();
    grid.setText(1, 1, "v");
    EXPECT_GT(grid.revision(), revision);
    revision = grid.revision();
    grid.setAlignment(1, 1, CellAlign::Right);
    EXPECT_GT(grid.revision(), revision);
    EXPECT_EQ(grid.alignment(1, 1), CellAlign::Right);

    grid.select(3, 1, 0, 2);
    EXPECT_EQ(grid.selTop(), 0);
    EXPECT_EQ(grid.selBottom(), 3);
    EXPECT_EQ(grid.selLeft(), 1);
    EXPECT_EQ(grid.selRight(), 2);
    grid.setCurrent(2, 3);
    EXPECT_EQ(grid.selTop(), 2);
    EXPECT_EQ(grid.selBottom(), 2);
    EXPECT_EQ(grid.selLeft(), 3);
    EXPECT_EQ(grid.selRight(), 3);
}

}  // namespace
}  // namespace ruvezuv
