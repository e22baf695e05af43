#pragma once
#include <cstdint>

#include "optim/nelder_mead.h"
#include "progress/progress.h"
#include "trial/trial_context.h"

namespace ruvezuv {

inline constexpr Colour kPoorFit = rgb(255, 179, 255);

// What the minimiser of the last analysis handed back, for callers that report it.
struct AnalysisSummary {
    bool ran = false;  // false when a check refused the analysis
    double ynewlo = 0;
    std::int32_t icount = 0;
    std::int16_t numres = 0;
    std::int16_t ifault = 0;
};

// "Run Analysis" (runAnalysisButton): fits the energy and protein increases of the chosen ingredients so the
// simulated flock reaches the trial weight at the trial age with the trial feed conversion. Its stages
// and the minimiser's evaluations go to `progress`.
// The warning the window shows when the best fit's feed:gain or age misses the trial's by more than
// half the last digit the trial gives them in (0.005 on a feed:gain of two decimals, 0.5 d on an age in
// whole days): such a fit does not reproduce the trial, so the increases shown do not explain it.
// Empty when the fit reproduces both.
std::string FitMissWarning(double fitFeedToGain, double fitAge, double trialFeedToGain, double trialAge);

AnalysisSummary RunAnalysis(TrialContext& ctx, Progress& progress);

// One evaluation of the fit: parameter p stands for the increase p / 1000. A negative parameter gives
// 100,000,000 at once, without a run and without touching any state.
double TrialObjective(TrialContext& ctx, std::int16_t n, const MinimiseVector& p);

// The amino-acid trim check after a fit whose feed conversion is within 0.002 of the target.
void sortamino(TrialContext& ctx);

// Pink for the outcome cells whose simulated feed:gain or age misses the target by more than
// 0.005 or 0.5 day.
void ColourOutcomeFit(TrialContext& ctx);

}  // namespace ruvezuv
