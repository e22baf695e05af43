#include "trial/trial_window_progress.h"

#include <gtest/gtest.h>

#include <string>

namespace ruvezuv {
namespace {

// The analysis button changes colour (with a repaint) at the minimiser's counts past 2000 only; the
// final count names the evaluations in the status line, and the grid search's runs colour nothing.
TEST(TrialWindowProgress, OnlyTheMinimisersCountsColourTheAnalysisButton) {
    TrialForm form;
    TrialWindowProgress progress(form);
    progress.stageChanged(ProgressStage::AnalysisStarted);
    EXPECT_EQ(form.runAnalysisButton.backColour, kAnalysisPreparing);
    progress.stageChanged(ProgressStage::AnalysisOutcomeCleared);
    EXPECT_EQ(form.repaintRequests, 2);

    progress.stageChanged(ProgressStage::AnalysisMinimising);
    progress.evaluationsSoFar(0);
    progress.evaluationsSoFar(2001);
    progress.evaluationsSoFar(2100);
    EXPECT_EQ(form.runAnalysisButton.backColour, kAnalysisPast2000);
    EXPECT_EQ(form.repaintRequests, 4);
    EXPECT_EQ(form.evaluations, 2100);
    EXPECT_EQ(form.statusText, "");

    // The final count passes 4000, but the minimiser is through: no colour, no repaint.
    progress.stageChanged(ProgressStage::AnalysisShowingFit);
    progress.evaluationsSoFar(4010);
    EXPECT_EQ(form.runAnalysisButton.backColour, kAnalysisPast2000);
    EXPECT_EQ(form.repaintRequests, 4);
    EXPECT_EQ(form.evaluations, 4010);
    EXPECT_EQ(form.statusText, "Run Analysis: 4010 evaluations");
    progress.stageChanged(ProgressStage::AnalysisDone);
    EXPECT_EQ(form.runAnalysisButton.backColour, kButtonFace);
    EXPECT_EQ(form.repaintRequests, 4);

    TrialForm grid;
    TrialWindowProgress gridProgress(grid);
    gridProgress.stageChanged(ProgressStage::GridSearching);
    gridProgress.evaluationsSoFar(2441);
    gridProgress.stageChanged(ProgressStage::GridAminoAcids);
    gridProgress.evaluationsSoFar(4500);
    EXPECT_EQ(grid.runAnalysisButton.backColour, kButtonFace);
    EXPECT_EQ(grid.repaintRequests, 0);
    EXPECT_EQ(grid.statusText, "");
    gridProgress.stageChanged(ProgressStage::GridSearchDone);
    EXPECT_EQ(grid.evaluations, 4500);
    EXPECT_EQ(grid.statusText, "Grid Search: 4500 runs");
}

TEST(TrialWindowProgress, ARefusedAnalysisMarksTheButtonAsTheNextStep) {
    TrialForm form;
    TrialWindowProgress progress(form);
    progress.stageChanged(ProgressStage::AnalysisStarted);
    progress.stageChanged(ProgressStage::AnalysisOutcomeCleared);
    progress.stageChanged(ProgressStage::AnalysisRefused);
    EXPECT_EQ(form.runAnalysisButton.backColour, kPressNext);
    EXPECT_EQ(form.repaintRequests, 2);
    EXPECT_EQ(form.statusText, "");
}

}  // namespace
}  // namespace ruvezuv
