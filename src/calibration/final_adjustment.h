#pragma once
#include "calibration/calibration_state.h"
#include "model/messages.h"
#include "model/model_state.h"

namespace ruvezuv {

// Passes the final adjustment makes at most; each pass costs one simulation.
inline constexpr int kFinalAdjustmentPassLimit = 50;

enum class AdjustEnd {
    AlreadyWithin,  // the entry run met both thresholds: nothing changed
    Converged,      // the loop ended on its own thresholds; the parameters of its last pass are kept
    OutOfDays,      // a run did not reach the target weight by the last day: best parameters restored
    RunFailed,      // a run failed (RunFailed cleared): best parameters restored
    PassLimit,      // kFinalAdjustmentPassLimit passes without converging: best parameters restored
};

// The misfit by which the final adjustment ranks its runs: |dAge| / 0.25 + |dFG| / 0.0025.
double AdjustmentMisfit(double dAge, double dFG);

// Nudges L of both sexes (age at the target weight) and the feed-efficiency corrections (feed:gain)
// until the run of the flock's own sex to its own target weight reaches it at the flock age with the
// feed:gain the user typed (cal.FlockFeedToGain). Precondition: the last run was made with RunSex =
// ResultSex, TargetKind 1 and TargetValue = TargetWeight[ResultSex]; every run here uses the same.
// The parameters it changes are remembered at the smallest misfit met, the entry run included, and
// restored when it ends without converging. cal.FinalAdjustmentPasses tells the passes made.
AdjustEnd FinalAdjustment(ModelState& m, CalibrationState& cal, MessageSink& messages);

}  // namespace ruvezuv
