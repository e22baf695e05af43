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

}  // namespace
}  // namespace ruvezuv::ui
