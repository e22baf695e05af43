#include <gtest/gtest.h>

#include <QChart>
#include <QLabel>
#include <QPushButton>
#include <map>

#include "model/limiting.h"
#include "presentation/limiting_words.h"
#include "presentation/nutrient_words.h"
#include "session_fixture.h"
#include "ui/grid_item_model.h"
#include "ui/growth_chart_window.h"

namespace ruvezuv::ui {
namespace {

using test::SessionFixture;

TEST_F(SessionFixture, TheRiverbendRunSaysWhatLimitedEachDietAndTheFlock) {
    selectLocation("Riverbend");
    EXPECT_TRUE(w->LimitingLine->text().isEmpty());
    w->calculateButton->click();
    const ModelState& m = model();
    ASSERT_GT(m.FinalDay, 20);

    // The flock's limit tallied here straight from the model's own daily record, both sexes.
    std::map<std::string, int> tally;
    for (int sex = 1; sex <= 2; ++sex)
        for (int day = 1; day <= m.FinalDay; ++day) {
            const auto s = static_cast<std::size_t>(sex), d = static_cast<std::size_t>(day);
            const std::string what = m.DayLowestRatio[s][d] < 1     ? AminoAcidWord(m.DayLowestAmino[s][d])
                                     : m.DayProteinExcess[s][d] < 0 ? "crude protein"
                                                                    : "energy";
            tally[what] += 1;
        }
    const auto most = std::max_element(tally.begin(), tally.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    // The model grows on crude protein relative to energy: an amino acid short on most bird-days is
    // named as the lowest one, and the limit is what the model responds to.
    const QString line = w->LimitingLine->text();
    const bool amino = most->first != "crude protein" && most->first != "energy";
    const std::string said =
        amino ? "What limited the flock most: crude protein relative to energy, which this model grows on "
                "(lowest amino acid " +
                    most->first
              : "What limited the flock most: " + most->first;
    EXPECT_TRUE(line.contains(QString::fromStdString(said))) << line.toStdString() << " / " << most->first;

    // Each diet as the run summary judged it, in the line and in its column's tool tip.
    const std::vector<DietLimit> diets = LimitingByDiet(m, m.FinalDay);
    ASSERT_EQ(diets.size(), 3u);
    GridItemModel* grid = w->dietTable->gridModel();
    for (const DietLimit& d : diets) {
        const QString words = QString::fromStdString(DietLimitWords(d));
        ASSERT_FALSE(words.isEmpty()) << d.diet;
        EXPECT_TRUE(line.contains(QStringLiteral("Diet %1 %2").arg(d.diet).arg(words))) << line.toStdString();
        EXPECT_TRUE(grid->headerData(d.diet - 1, Qt::Horizontal, Qt::ToolTipRole).toString().contains(words));
    }

    // The growth chart shows the same by day: spans from day 1 to the last day.
    w->growthChartButton->click();
    GrowthChartWindow* chart = session->growthChart();
    ASSERT_NE(chart, nullptr);
    EXPECT_TRUE(chart->limitingCaption()->text().startsWith("Limiting nutrient by day"));
    EXPECT_TRUE(chart->limitingCaption()->text().contains("days 1-"))
        << chart->limitingCaption()->text().toStdString();
    EXPECT_GE(chart->limitingChart()->series().size(), 3);  // males, females, the requirement line

    // Another Location: the line no longer speaks of Riverbend's run. The run wrote its change days
    // and feed weights into the table, which are not saved: the program asks, the user gives them up.
    answers.discard();
    selectLocation("Hillcrest");
    EXPECT_TRUE(w->LimitingLine->text().isEmpty());
}

// A Location on the nutrient-response model grows on its amino acids: the line names the short amino
// acid as the limit, never "crude protein relative to energy", which is the Classic model's.
TEST_F(SessionFixture, AResponseModelRunNamesItsAminoAcidsAsTheLimit) {
    selectLocation("Ross308Spec");
    w->calculateButton->click();
    ASSERT_EQ(session->limitResponse(), GrowthResponse::AminoAcids);
    const QString line = w->LimitingLine->text();
    EXPECT_FALSE(line.isEmpty());
    EXPECT_FALSE(line.contains("crude protein relative to energy")) << line.toStdString();
    answers.discard();
    selectLocation("Riverbend");
    w->calculateButton->click();
    EXPECT_EQ(session->limitResponse(), GrowthResponse::ProteinToEnergy);
}

}  // namespace
}  // namespace ruvezuv::ui
