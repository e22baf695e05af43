#include "trial/trial_window_progress.h"

#include <string>

namespace ruvezuv {

void ColourAnalysisProgress(TrialForm& form, std::int32_t icount) {
    if (icount > 4000) {
        form.runAnalysisButton.backColour = kAnalysisPast4000;
        form.requestRepaint();
    } else if (icount > 2000) {
        form.runAnalysisButton.backColour = kAnalysisPast2000;
        form.requestRepaint();
    }
}

void TrialWindowProgress::stageChanged(ProgressStage stage) {
    stage_ = stage;
    switch (stage) {
        case ProgressStage::AnalysisStarted:
            form_.runAnalysisButton.backColour = kAnalysisPreparing;
            form_.requestRepaint();
            break;
        case ProgressStage::AnalysisOutcomeCleared:
            form_.requestRepaint();
            break;
        case ProgressStage::AnalysisRefused:
            form_.runAnalysisButton.backColour = kPressNext;
            break;
        case ProgressStage::AnalysisDone:
            form_.runAnalysisButton.backColour = kButtonFace;
            break;
        case ProgressStage::GridSearchDone:
            form_.statusText = "Grid Search: " + std::to_string(evaluations_) + " runs";
            break;
        default:  // the stages that change nothing on the window, and the calibration's
            break;
    }
}

void TrialWindowProgress::evaluationsSoFar(long count) {
    evaluations_ = count;
    form_.evaluations = count;
    if (stage_ == ProgressStage::AnalysisMinimising)
        ColourAnalysisProgress(form_, static_cast<std::int32_t>(count));
    else if (stage_ == ProgressStage::AnalysisShowingFit)
        form_.statusText = "Run Analysis: " + std::to_string(count) + " evaluations";
}

}  // namespace ruvezuv
