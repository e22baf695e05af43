/*
 * Checks LoadHistoryCopy with a source whose cells hold their own "row,column" text: columns 1 to
 * 5 must arrive in the same places, while row 0 and column 0 get headings instead of the source's
 * text.
 */
#include <gtest/gtest.h>

#include "ui/history_window.h"

namespace ruvezuv::ui {
namespace {

TEST(HistoryCopy, HeadingsAndTheFiveRunColumnsAreCopiedNothingElse) {
    TableModel save(14, 7);
    for (int r = 0; r < 14; ++r)
        for (int c = 0; c < 7; ++c)
            save.setText(r, c, std::to_string(r) + "," + std::to_string(c));
    TableModel saved(12, 6);
    LoadHistoryCopy(save, saved);
    EXPECT_EQ(saved.text(1, 0), "Flock Sex");
    EXPECT_EQ(saved.text(11, 0), "Leg Thigh");
    EXPECT_EQ(saved.text(0, 1), "Current");
    EXPECT_EQ(saved.text(0, 5), "Initial");
    EXPECT_EQ(saved.text(1, 1), "1,1");
    EXPECT_EQ(saved.text(11, 5), "11,5");
}

}  // namespace
}  // namespace ruvezuv::ui
