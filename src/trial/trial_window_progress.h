#pragma once
#include <cstdint>

#include "platform/colour.h"
#include "progress/progress.h"
#include "trial/trial_form.h"

namespace ruvezuv {

inline constexpr Colour kAnalysisPreparing = rgb(0, 128, 0);
inline constexpr Colour kAnalysisPast2000 = rgb(184, 22, 67);
inline constexpr Colour kAnalysisPast4000 = rgb(64, 60, 147);

// The colour of runAnalysisButton for the evaluations spent so far; no change below 2001.
void ColourAnalysisProgress(TrialForm& form, std::int32_t icount);

// Run Analysis and Grid Search on the trial window: runAnalysisButton takes the colour of the analysis's
// stage and of the evaluations the minimiser has spent, each repainted at once, except the "press next"
// of a refusal and the plain face at the end, which the window shows when the command returns; the
// evaluations and the status line follow both commands.
class TrialWindowProgress final : public Progress {
public:
    explicit TrialWindowProgress(TrialForm& form) : form_(form) {}
    void stageChanged(ProgressStage stage) override;
    void evaluationsSoFar(long count) override;

private:
    TrialForm& form_;
    ProgressStage stage_ = ProgressStage::AnalysisDone;  // no command running yet
    long evaluations_ = 0;
};

}  // namespace ruvezuv
