#pragma once
#include <functional>

#include "calibration/calibration_state.h"
#include "model/messages.h"
#include "model/model_state.h"

namespace ruvezuv {

// Passes the final adjustment makes at most; each pass costs one simulation.
inline constexpr int kFinalAdjustmentPassLimit = 50;

// The misfit by which the final adjustment ranks its runs: |dAge| / 0.25 + |dFG| / 0.0025.
double AdjustmentMisfit(double dAge, double dFG);

// Nudges L of both sexes (age at the target weight) and the feed-efficiency corrections (feed:gain)
// until the run of the flock's own sex to its own target weight reaches it at the flock age with the
// feed:gain the user typed (cal.FlockFeedToGain). Precondition: the last run was made with RunSex =
// ResultSex, TargetKind 1 and TargetValue = TargetWeight[ResultSex]; every run here uses the same.
// The parameters it changes are remembered at the smallest misfit met, the entry run included, and
// restored when it ends without converging. cal.FinalAdjustmentPasses tells the passes made.
// The observer, if given, sees the model after the run of each pass.
using PassObserver = std::function<void(const ModelState& m, int pass)>;
AdjustEnd FinalAdjustment(ModelState& m, CalibrationState& cal, MessageSink& messages,
                          const PassObserver& observer = {});

}  // namespace ruvezuv
