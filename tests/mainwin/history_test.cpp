#include <gtest/gtest.h>

#include <array>
#include <string>

#include "mainwin/history.h"

namespace ruvezuv {
namespace {

// The values of run k, each naming its row and its run so a misplaced cell is visible.
HistoryValues runValues(int k) {
    HistoryValues v{};
    for (int r = 1; r <= kHistoryLastRow; ++r)
        v[static_cast<std::size_t>(r)] = "run" + std::to_string(k) + "/row" + std::to_string(r);
    return v;
}

// Column c of the history holds run k (k 0: empty) in every row.
void expectColumnHolds(const TableModel& g, int c, int k) {
    for (int r = 1; r <= kHistoryLastRow; ++r) {
        const std::string expected = k == 0 ? "" : runValues(k)[static_cast<std::size_t>(r)];
        EXPECT_EQ(g.text(r, c), expected) << "row " << r << " column " << c;
    }
}

class HistoryTest : public ::testing::Test {
protected:
    void SetUp() override { WriteHistoryHeadings(grid); }
    TableModel grid;
};

TEST_F(HistoryTest, HeadingsNameRowsAndColumns) {
    const char* rows[] = {"Flock Sex",
                          "Live Weight",
                          "Feed/Gain",
                          "Age",
                          "cost/bird",
                          "Male Wt",
                          "Female Wt",
                          "QVL Male",
                          "QVL Females",
                          "Breast Meat",
                          "Leg Thigh",
                          "Feed cost/kg live sold",
                          "Feed cost/kg breast at slaughter",
                          "Revenue/bird placed",
                          "Margin/bird placed",
                          "Margin/m2/year"};
    for (int r = 1; r <= kHistoryLastRow; ++r)
        EXPECT_EQ(grid.text(r, 0), rows[r - 1]);
    const char* cols[] = {"Current", "Previous", "Earlier", "Earlier", "Initial"};
    for (int c = 1; c <= 5; ++c)
        EXPECT_EQ(grid.text(0, c), cols[c - 1]);
    EXPECT_GE(grid.rows(), kHistoryLastRow + 1);
    EXPECT_GE(grid.cols(), 6);
}

// After n runs, columns Current, Previous, Earlier, Earlier and Initial hold these runs (0: empty).
TEST_F(HistoryTest, EachRunShiftsTheLastFourAndKeepsTheFirstAsInitial) {
    const struct {
        int runs;
        std::array<int, 5> columns;
    } cases[] = {
        {1, {1, 0, 0, 0, 1}}, {2, {2, 1, 0, 0, 1}}, {3, {3, 2, 1, 0, 1}},
        {5, {5, 4, 3, 2, 1}}, {7, {7, 6, 5, 4, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.runs) + " runs");
        TableModel g;
        WriteHistoryHeadings(g);
        for (int k = 1; k <= c.runs; ++k)
            RecordRun(g, runValues(k));
        for (int col = 1; col <= 5; ++col)
            expectColumnHolds(g, col, c.columns[static_cast<std::size_t>(col - 1)]);
        // Headings survive the shifting.
        EXPECT_EQ(g.text(0, 5), "Initial");
        EXPECT_EQ(g.text(11, 0), "Leg Thigh");
    }
}

TEST(HistoryOnSmallTable, RecordRunWidensATableTooSmall) {
    TableModel grid(2, 2);
    RecordRun(grid, runValues(1));
    EXPECT_EQ(grid.text(11, 1), "run1/row11");
    EXPECT_EQ(grid.text(11, 5), "run1/row11");
    EXPECT_EQ(grid.text(kHistoryLastRow, 5), "run1/row16");
}

}  // namespace
}  // namespace ruvezuv
