#pragma once
#include "calibration/calibrate_location.h"

namespace ruvezuv {

// "Calibrate Location" of a Location on the nutrient-response model: the flock's weight and feed at its
// age (feed:gain times the weight) are the one weighing the potential's rate of maturing, its mature
// protein weight and the maintenance energy are fitted to; the closing calculation then shows how close
// the Location lands, with the same thresholds as the Classic calibration. The scales go into the
// Location's growth model, saved with it; the diet table is left as it is.
CalibrateOutcome CalibrateResponseLocation(AppContext& ctx, Progress& progress);

}  // namespace ruvezuv
