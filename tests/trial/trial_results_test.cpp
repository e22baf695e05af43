#include <gtest/gtest.h>

#include "numfmt/numfmt.h"
#include "trial/trial_results.h"
#include "trial/trial_texts.h"
#include "trial_harness.h"

namespace ruvezuv {
namespace {

using test::TrialHarness;

TEST(FillResult, RevisesEachIngredientFromTheIncreasesAsShown) {
    TrialHarness h;
    h.setDiets({{"3000", "20"}});
    h.form.GridIngreds.resize(5, 6);
    h.form.GridOutcome.resize(22, 15);
    h.trial.AnalysisCount = 2;
    h.trial.AnalysisIngredient[1] = 3;
    h.trial.AnalysisIngredient[2] = 1;
    for (int f = 0; f <= 17; ++f) {
        h.trial.TrialMatrix[3][f] = 10.0 + f;
        h.trial.TrialMatrix[1][f] = 0.5 * f;
    }
    h.trial.TrialMatrix[3][1] = 2640.0;
    h.form.GridIngreds.setText(1, 0, "Barley");
    h.form.GridIngreds.setText(2, 0, "Corn");
    // The increases as the table shows them (an edited cell counts), in per cent.
    h.form.GridOutcome.setText(1, 1, "10");
    h.form.GridOutcome.setText(1, 2, "2,5");
    h.form.GridOutcome.setText(2, 1, "0");
    h.form.GridOutcome.setText(2, 2, "");
    fillResult(h.ctx);

    const TableModel& g = h.form.GridResult;
    EXPECT_EQ(g.rows(), 20);
    EXPECT_EQ(g.cols(), 20);
    EXPECT_EQ(g.colWidth(0), 2000);
    EXPECT_EQ(g.colWidth(7), 1200);
    EXPECT_EQ(h.form.gridResultHeaderHeightTwips, 500);
    EXPECT_TRUE(h.form.gridResultHeaderWraps);
    EXPECT_EQ(g.text(0, 1), "New Single Ingredient");
    EXPECT_EQ(g.text(1, 0), "Price");
    EXPECT_EQ(g.text(2, 0), "Energy");
    EXPECT_EQ(g.text(17, 0), "Avail. Phos %");
    EXPECT_EQ(g.text(0, 3), "New Barley");
    EXPECT_EQ(g.text(0, 4), "New Corn");
    EXPECT_EQ(g.text(2, 3), FormatSig4(1.1 * 2640.0));
    for (int f = 2; f <= 14; ++f)
        EXPECT_EQ(g.text(f + 1, 3), FormatSig4((10.0 + f) * 1.025)) << f;
    // Increases of 0 leave the matrix values as they are.
    EXPECT_EQ(g.text(2, 4), FormatSig4(0.5));
    for (int f = 2; f <= 14; ++f)
        EXPECT_EQ(g.text(f + 1, 4), FormatSig4(0.5 * f)) << f;
    EXPECT_EQ(g.text(0, 5), "");
}

// Two diets eating 1 and 3 kg. The adjusted diets (as shown in GridOutcome) are 30 kcal/kg above the
// control in both, so the feed-weighted mean rise is (30 x 1 + 30 x 3) / 4 = 30; at 0.05 % the product
// carries 30 / 0.0005 = 60,000 kcal/kg. Protein rises 0.2 and 0.1: (0.2 + 0.3) / 4 / 0.0005 = 250.
struct DoseTrial : TrialHarness {
    DoseTrial() {
        setDiets({{"3000", "20", "1.2"}, {"3100", "19", "1.1"}});
        form.GridOutcome.resize(22, 15);
        form.GridResult.resize(20, 20);
        form.GridOutcome.setText(7, 1, "3030");
        form.GridOutcome.setText(7, 2, "3130");
        form.GridOutcome.setText(8, 1, "20.2");
        form.GridOutcome.setText(8, 2, "19.1");
        form.GridOutcome.setText(9, 1, "1.2");
        form.GridOutcome.setText(9, 2, "1.1");
        model.DietFeedWeight[1] = 1.0;
        model.DietFeedWeight[2] = 3.0;
        form.Text2.text = "Phytase X";
    }
};

TEST(EvaluateDose, GivesTheMeanRiseDividedByTheDose) {
    DoseTrial h;
    h.form.Text3.text = "0,05";
    EvaluateDose(h.ctx);
    EXPECT_TRUE(h.dialogs.messages.empty());
    EXPECT_EQ(h.form.Text3.text, "0.05");
    const TableModel& g = h.form.GridResult;
    EXPECT_EQ(g.text(0, 1), "Phytase X");
    EXPECT_EQ(g.text(1, 2), "Dose 0.05 %");
    EXPECT_NEAR(ParseNumberOf(g.text(2, 1)), 60000.0, 0.5);
    EXPECT_NEAR(ParseNumberOf(g.text(3, 1)), 250.0, 0.05);
    EXPECT_EQ(ParseNumberOf(g.text(4, 1)), 0.0);
    // Both trial arrays now hold the displayed values.
    EXPECT_EQ(h.trial.AdjustedDiet[2][1], 3130.0);
    EXPECT_EQ(h.trial.ControlDiet[2][1], 3100.0);
}

TEST(EvaluateDose, ReadsTheDoseBoxAsTyped) {
    struct Case {
        std::string typed;
        std::string kept;
        double matrixEnergy;
    };
    const Case cases[] = {
        {"0.05 %", "0.05", 60000.0},  // cut before the blank
        {" 0.05", " 0.05", 60000.0},  // a leading blank stays and is ignored by the number rule
        {"0,1", "0.1", 30000.0},
        {"-0.05", "-0.05", -60000.0},  // a negative dose gives the opposite sign
    };
    for (const Case& c : cases) {
        DoseTrial h;
        h.form.Text3.text = c.typed;
        EvaluateDose(h.ctx);
        EXPECT_TRUE(h.dialogs.messages.empty()) << c.typed;
        EXPECT_EQ(h.form.Text3.text, c.kept);
        EXPECT_NEAR(ParseNumberOf(h.form.GridResult.text(2, 1)), c.matrixEnergy, 0.5) << c.typed;
    }
}

TEST(EvaluateDose, ADietWithoutFeedDoesNotCount) {
    DoseTrial h;
    h.model.DietFeedWeight[1] = 0.0;
    h.form.GridOutcome.setText(7, 1, "9999");
    h.form.Text3.text = "0.05";
    EvaluateDose(h.ctx);
    EXPECT_NEAR(ParseNumberOf(h.form.GridResult.text(2, 1)), 60000.0, 0.5);
}

TEST(EvaluateDose, RefusesANoughtDoseAndFeedThatSumsToNought) {
    struct Case {
        std::string dose;
        double feed1, feed2;
        std::string message;
    };
    const Case cases[] = {
        {"Dose, % Here", 1, 3, "The Dose is not set above 0 %"},
        {"", 1, 3, "The Dose is not set above 0 %"},
        {"0", 1, 3, "The Dose is not set above 0 %"},
        {"0.05", 0, 0, trial_text::kNoFeedEaten},
        {"0.05", 2, -2, trial_text::kNoFeedEaten},
    };
    for (const Case& c : cases) {
        DoseTrial h;
        h.model.DietFeedWeight[1] = c.feed1;
        h.model.DietFeedWeight[2] = c.feed2;
        h.form.GridResult.setText(2, 1, "before");
        h.form.Text3.text = c.dose;
        EvaluateDose(h.ctx);
        ASSERT_EQ(h.dialogs.messages.size(), 1u) << c.dose;
        EXPECT_EQ(h.dialogs.messages[0], c.message);
        EXPECT_EQ(h.form.GridResult.text(2, 1), "before");
        EXPECT_EQ(h.form.GridResult.text(0, 1), "");
    }
}

TEST(ResultBoxes, PlaceholdersClearOnClickAndAKeyMarksTheDoseButton) {
    TrialForm form;
    form.Text2.text = "New Name Here";
    form.Text3.text = "Dose, % Here";
    NameBoxClicked(form);
    DoseBoxClicked(form);
    EXPECT_EQ(form.Text2.text, "");
    EXPECT_EQ(form.Text3.text, "");
    form.Text2.text = "Mine";
    form.Text3.text = "0.1";
    NameBoxClicked(form);
    DoseBoxClicked(form);
    EXPECT_EQ(form.Text2.text, "Mine");
    EXPECT_EQ(form.Text3.text, "0.1");
    DoseKeyReleased(form);
    EXPECT_EQ(form.Command1.backColour, rgb(128, 255, 128));
}

}  // namespace
}  // namespace ruvezuv
