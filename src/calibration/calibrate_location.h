#pragma once
#include "calibration/calibration_state.h"
#include "calibration/fit_location.h"
#include "mainwin/app_context.h"

namespace ruvezuv {

// How "Calibrate Location" ended.
enum class CalibrateOutcome {
    Refused,    // a check failed with its message; nothing was fitted
    Cancelled,  // the user answered No
    Stopped,    // the fit stopped early (its message, if any, was shown); the display steps still ran
    Completed,
};

// "Calibrate Location" (CommandCalibrate): reads the flock figures, fits both sexes, rewrites the feed
// weights of the diet table, runs the calculation and shows old values as tool tips.
CalibrateOutcome CalibrateLocationOutcome(AppContext& ctx, CalibrationState& cal);
void CalibrateLocation(AppContext& ctx, CalibrationState& cal);

// Step of the command after the fit: the feed weights of the diet table add up to the flock's feed
// use, feed:gain (as TextQVL shows it) times flock weight. Every diet but the last shows its allotment
// (DietFeedWeight, as read from the table) in the display unit; the last takes the rest.
void RewriteFeedWeights(AppContext& ctx);

}  // namespace ruvezuv
