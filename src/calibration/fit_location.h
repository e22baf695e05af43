#pragma once
#include "calibration/calibration_state.h"
#include "mainwin/app_context.h"

namespace ruvezuv {

// How a fit ended; the command carries on with its display steps in every case.
enum class FitEnd {
    Complete,
    ReferenceStopped,  // the reference run failed or stopped early, or no feed was eaten
    MinimiserStopped,  // "error 1"
    FinalRunFailed,    // a run of the final stage failed
};

// The colours of calibrateButton while a calibration runs: the only progress sign it gives.
inline constexpr Colour kCalibrateAccepted = rgb(0, 128, 0);
inline constexpr Colour kCalibratePreparing = rgb(0, 128, 128);
inline constexpr Colour kCalibrateCycling = rgb(174, 116, 91);
inline constexpr Colour kCalibrateFemales = rgb(184, 22, 67);
inline constexpr Colour kCalibrateFinal = rgb(255, 0, 0);

// The body of a calibration once its inputs are read: reference curve and targets, the males and then
// the females fitted in cycles of the minimiser, the best point of each kept, and the final stage that
// adjusts both sexes together.
FitEnd FitLocation(AppContext& ctx, CalibrationState& cal);

}  // namespace ruvezuv
