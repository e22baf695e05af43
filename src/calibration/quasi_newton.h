#pragma once
#include "calibration/calibration_state.h"
#include "calibration/objective_function.h"

namespace ruvezuv {

// Puts every CalibrationParams[i] into [ParamLower[i], ParamUpper[i]].
void ClampParams(CalibrationState& cal);

// L = I and D = (1, 1, 1, 1, 0.000001) in HessianFactors.
void ResetFactors(CalibrationState& cal);

// Position in HessianFactors of D[i] (i = 1..5) and of L[i][j] (i > j).
int FactorPosD(int i);
int FactorPosL(int i, int j);

// Gradient by forward differences at CalibrationParams; cal.Objective must hold the value there and
// holds it again afterwards. Counts its five evaluations.
void ForwardGradient(CalibrationState& cal, ObjectiveFunction& objective);

// Direction holds b on entry and t with L·D·Lᵀ·t = b on return.
void SolveDirection(CalibrationState& cal);

// Factors of L·D·Lᵀ + σ·z·zᵀ with z = UpdateVector (changed) and σ = UpdateScale; Direction is scratch.
// An update that would make a diagonal element 0 or negative is abandoned at that element.
void UpdateFactors(CalibrationState& cal);

enum class [[nodiscard]] CycleEnd{
    Completed,   // CalibrationParams holds the end point, Fmin the best value of the cycle
    FitStopped,  // a line-search evaluation failed: "error 1" was shown and the failure flag cleared
};

// One cycle of the bounded quasi-Newton method from the current CalibrationParams, starting from a
// fresh curvature estimate.
CycleEnd QuasiNewtonCycle(CalibrationState& cal, ObjectiveFunction& objective);

}  // namespace ruvezuv
