#include <gtest/gtest.h>

#include "mainwin/history.h"

namespace ruvezuv {
namespace {

// The eleven values of run k, each naming its row and its run so a misplaced cell is visible.
std::array<std::string, 12> runValues(int k) {
    std::array<std::string, 12> v{};
    for (int r = 1; r <= 11; ++r)
        v[static_cast<std::size_t>(r)] = "run" + std::to_string(k) + "/row" + std::to_string(r);
    return v;
}

// Column c of the history holds run k (k 0: empty) in every row 1..11.
void expectColumnHolds(const TableModel& g, int c, int k) {
    for (int r = 1; r <= 11; ++r) {
        const std::string expected = k == 0 ? "" : runValues(k)[static_cast<std::size_t>(r)];
        EXPECT_EQ(g.text(r, c), expected) << "row " << r << " column " << c;
    }
}

class HistoryTest : public ::testing::Test {
protected:
    void SetUp() override { WriteHistoryHeadings(grid); }
    void runs(int count) {
        for (int k = 1; k <= count; ++k)
            RecordRun(grid, runValues(k));
    }
    TableModel grid;
};

TEST_F(HistoryTest, HeadingsNameRowsAndColumns) {
    const char* rows[] = {"Flock Sex", "Live Weight", "Feed/Gain",   "Age",         "cost/bird", "Male Wt",
                          "Female Wt", "QVL Male",    "QVL Females", "Breast Meat", "Leg Thigh"};
    for (int r = 1; r <= 11; ++r)
        EXPECT_EQ(grid.text(r, 0), rows[r - 1]);
    const char* cols[] = {"Current", "Previous", "Earlier", "Earlier", "Initial"};
    for (int c = 1; c <= 5; ++c)
        EXPECT_EQ(grid.text(0, c), cols[c - 1]);
    EXPECT_GE(grid.rows(), 12);
    EXPECT_GE(grid.cols(), 6);
}

TEST_F(HistoryTest, FirstRunIsCurrentAndInitial) {
    runs(1);
    expectColumnHolds(grid, 1, 1);
    expectColumnHolds(grid, 2, 0);
    expectColumnHolds(grid, 3, 0);
    expectColumnHolds(grid, 4, 0);
    expectColumnHolds(grid, 5, 1);
}

TEST_F(HistoryTest, SecondRunMovesFirstToPrevious) {
    runs(2);
    expectColumnHolds(grid, 1, 2);
    expectColumnHolds(grid, 2, 1);
    expectColumnHolds(grid, 3, 0);
    expectColumnHolds(grid, 5, 1);
}

TEST_F(HistoryTest, FiveRunsKeepInitialAndTheLastFour) {
    runs(5);
    expectColumnHolds(grid, 1, 5);
    expectColumnHolds(grid, 2, 4);
    expectColumnHolds(grid, 3, 3);
    expectColumnHolds(grid, 4, 2);
    expectColumnHolds(grid, 5, 1);
    // Headings survive the shifting.
    EXPECT_EQ(grid.text(0, 5), "Initial");
    EXPECT_EQ(grid.text(11, 0), "Leg Thigh");
}

TEST(HistoryOnSmallTable, RecordRunWidensATableTooSmall) {
    TableModel grid(2, 2);
    RecordRun(grid, runValues(1));
    EXPECT_EQ(grid.text(11, 1), "run1/row11");
    EXPECT_EQ(grid.text(11, 5), "run1/row11");
}

}  // namespace
}  // namespace ruvezuv
