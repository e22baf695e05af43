// The growth chart window opened from the main window.
#include <gtest/gtest.h>

#include <QChart>
#include <QImage>
#include <QLineSeries>
#include <cmath>

#include "session_fixture.h"
#include "ui/growth_chart_window.h"
#include "window_helpers.h"

namespace ruvezuv::ui {
namespace {

using test::SessionFixture;

int visibleSeries(QChart* chart) {
    return static_cast<int>(chart->series().size());
}

TEST_F(SessionFixture, GrowthChartShowsTheLastRunAndTheOneBeforeAndSavesAPicture) {
    selectLocation("Riverbend");  // a mixed flock: males, females and the flock
    w->calculateButton->click();
    w->growthChartButton->click();
    GrowthChartWindow* chart = session->growthChart();
    ASSERT_NE(chart, nullptr);
    EXPECT_TRUE(chart->isVisible());
    EXPECT_EQ(visibleSeries(chart->weightChart()), 3);
    EXPECT_EQ(visibleSeries(chart->meatChart()), 2);
    // The flock's last point is the weight the run stopped at (kg, as the weight box shows it).
    auto* flock = qobject_cast<QLineSeries*>(chart->weightChart()->series().back());
    ASSERT_NE(flock, nullptr);
    EXPECT_EQ(flock->name(), "Flock");
    EXPECT_NEAR(flock->points().back().y(), w->flockWeightBox->text().toDouble(), 0.01);
    EXPECT_NEAR(flock->points().back().x(), std::ceil(w->predictedAgeBox->text().toDouble()), 1.0);

    type(w->flockWeightBox, "2.2");
    w->calculateButton->click();
    EXPECT_EQ(visibleSeries(chart->weightChart()), 6);  // the earlier run drawn faintly as well

    answers.file(QString::fromStdString(dir.file("chart.png").string()));
    chart->saveChartButton->click();
    const QImage picture(QString::fromStdString(dir.file("chart.png").string()));
    EXPECT_FALSE(picture.isNull());
    EXPECT_GT(picture.width(), 400);
}

// The chart follows the weight unit of the main window, as the flock weight box does.
TEST_F(SessionFixture, GrowthChartFollowsTheWeightUnit) {
    selectLocation("Riverbend");
    w->calculateButton->click();
    w->growthChartButton->click();
    GrowthChartWindow* chart = session->growthChart();
    ASSERT_NE(chart, nullptr);
    const auto lastFlockWeight = [&] {
        auto* flock = qobject_cast<QLineSeries*>(chart->weightChart()->series().back());
        return flock ? flock->points().back().y() : 0.0;
    };
    const auto yTitle = [&](QChart* c) {
        return c->axes(Qt::Vertical).isEmpty() ? QString() : c->axes(Qt::Vertical).front()->titleText();
    };
    const double kg = lastFlockWeight();
    pick(w->weightUnitChoice, "Pounds");
    EXPECT_EQ(yTitle(chart->weightChart()), "lb per bird");
    EXPECT_EQ(yTitle(chart->intakeChart()), "lb per bird and day");
    EXPECT_NEAR(lastFlockWeight(), kg / 0.45359237, 1e-9);
    EXPECT_NEAR(lastFlockWeight(), w->flockWeightBox->text().toDouble(), 0.02);
    pick(w->weightUnitChoice, "Grams");
    EXPECT_EQ(yTitle(chart->weightChart()), "g per bird");
    EXPECT_NEAR(lastFlockWeight(), kg * 1000, 1e-6);
    pick(w->weightUnitChoice, "Kilograms");
    EXPECT_EQ(yTitle(chart->meatChart()), "kg per bird");
    EXPECT_NEAR(lastFlockWeight(), kg, 1e-12);
}

}  // namespace
}  // namespace ruvezuv::ui
