#pragma once
#include "calibration/calibration_state.h"
#include "model/messages.h"
#include "model/model_state.h"

namespace ruvezuv {

// ReferenceGrowth from the chosen breeds: each sex's reference is the mean of the female-line and the
// male-line breed for that sex. False when the male breed has no built-in values; ReferenceGrowth[1..4]
// then keep what they held (the command refuses such a breed before it gets here).
bool SetReferenceGrowth(const ModelState& m, CalibrationState& cal);

enum class [[nodiscard]] ReferenceEnd{
    Done,
    RunFailed,        // the reference run set RunFailed (no message of its own)
    RunStoppedEarly,  // the run ended before day 70 without RunFailed (a diet's energy was refused)
    NoFeedEaten,      // "Error in Feed Intake"
};

// The 70-day reference run of both sexes (RunSex 0, set by the caller), the reference curve scaled to
// the flock weight at the flock age, the target weights of the three sexes and their feed:gain targets.
// boxWeightGrams and boxFeedToGain are the flock weight (g) and feed:gain as the boxes show them.
ReferenceEnd BuildReferenceCurve(ModelState& m, CalibrationState& cal, MessageSink& messages,
                                 double boxWeightGrams, double boxFeedToGain);

// Splits the flock feed:gain F into a target per sex so that the mixed flock's feed (twice its weight
// times its feed:gain) equals the feed of one male and one female.
void SplitFeedToGain(const ModelState& m, CalibrationState& cal, Arr<double, 3>& SexFactor, double F);

}  // namespace ruvezuv
