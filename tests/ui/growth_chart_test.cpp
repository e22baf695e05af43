#include <gtest/gtest.h>

#include "ui/growth_chart_data.h"
#include "ui/history_window.h"

namespace ruvezuv::ui {
namespace {

TEST(GrowthSeries, DailyCurvesInKilogramsAndGramsUpToTheLastSimulatedDay) {
    ModelState m;
    m.FinalAge = 3.4;
    m.FinalDay = 4;
    m.RunSex = kMales;
    for (int d = 0; d <= 4; ++d) {
        const auto i = static_cast<std::size_t>(d);
        m.BodyWeight[1][i] = 42.0 + 20.0 * d;
        m.FeedIntake[1][i] = 0.010 * d;
        m.PartWeight[1][12][i] = 4.0 * d;
        m.PartWeight[1][14][i] = 1.0 * d;
        m.PartWeight[1][16][i] = 2.0 * d;
    }
    m.BodyWeight[1][5] = 999;  // past the run: not drawn
    const GrowthRunSeries s = CollectGrowthSeries(m, "Farm, Males");
    ASSERT_EQ(s.days.size(), 5u);
    EXPECT_EQ(s.days.back(), 4);
    EXPECT_DOUBLE_EQ(s.maleWeight[3], 0.102);  // 42 + 60 g
    EXPECT_DOUBLE_EQ(s.maleIntake[2], 20.0);   // 0.020 kg a day
    EXPECT_DOUBLE_EQ(s.breastMeat[4], 0.016);  // 16 g
    EXPECT_DOUBLE_EQ(s.legMeat[4], 0.012);     // thigh 8 g + drum 4 g
    EXPECT_TRUE(s.femaleWeight.empty());       // females were not simulated
    EXPECT_TRUE(s.flockWeight.empty());
    EXPECT_EQ(s.title, "Farm, Males");
}

TEST(GrowthSeries, NoRunGivesNoCurves) {
    EXPECT_TRUE(CollectGrowthSeries(ModelState{}, "").empty());
}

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
