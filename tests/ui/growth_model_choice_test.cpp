// The main window's "Growth model" box: it shows the model of the Location on screen, and a model
// picked there is the one the Location's next Calculate runs on.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>

#include "session_fixture.h"

namespace ruvezuv::ui {
namespace {

using test::SessionFixture;

TEST_F(SessionFixture, TheGrowthModelBoxFollowsTheLocationAndAPickedModelIsTheOneThatRuns) {
    selectLocation("Ross308Spec");
    EXPECT_EQ(w->growthModelChoice->currentText(), "Nutrient response");
    selectLocation("Riverbend");
    EXPECT_EQ(w->growthModelChoice->currentText(), "Classic");

    w->calculateButton->click();
    const QString classicAge = w->predictedAgeBox->text();
    w->growthModelChoice->setCurrentIndex(1);
    Q_EMIT w->growthModelChoice->activated(1);
    EXPECT_EQ(session->main().state.GrowthModel.model, GrowthModel::Response);
    w->calculateButton->click();
    EXPECT_NE(w->predictedAgeBox->text(), classicAge);  // the other model grew the flock

    // Back to Ross308Spec (its own model), answering the question about Riverbend's unsaved change.
    answers.discard();
    selectLocation("Ross308Spec");
    ASSERT_FALSE(answers.seen.isEmpty());
    EXPECT_TRUE(answers.seen.back().contains("Riverbend")) << answers.seen.back().toStdString();
    EXPECT_EQ(w->growthModelChoice->currentText(), "Nutrient response");
    selectLocation("Riverbend");
    EXPECT_EQ(w->growthModelChoice->currentText(), "Classic");  // the discarded pick was not kept
}

}  // namespace
}  // namespace ruvezuv::ui
