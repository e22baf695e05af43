#pragma once
#include <cstdint>

#include "model/model_state.h"

namespace ruvezuv {

// Number of fitted values: W0, c, L, B of one sex as percentages of the breed reference, and the
// feed-efficiency correction times 1000.
inline constexpr int kParamCount = 5;
// Packed L·D·Lᵀ cells of five parameters: 5 + 4 + 3 + 2 + 1.
inline constexpr int kFactorCells = 15;

// How the final adjustment ended.
enum class [[nodiscard]] AdjustEnd{
    AlreadyWithin,  // the entry run met both thresholds: nothing changed
    Converged,      // the loop ended on its own thresholds; the parameters of its last pass are kept
    OutOfDays,      // a run did not reach the target weight by the last day: best parameters restored
    RunFailed,      // a run failed (RunFailed cleared): best parameters restored
    PassLimit,      // kFinalAdjustmentPassLimit passes without converging: best parameters restored
};

// Everything a calibration keeps besides the model state. One record per program run, owned next to
// the ModelState and handed to the calibration routines explicitly; it lives as long as the main
// window. Arrays keep the index ranges of the formulas (slot 0 unused unless stated).
struct CalibrationState {
    // Flock figures read from the main window.
    double CalibrationTargetWeight = 0;  // g
    double FlockAge = 0;                 // days
    // The feed:gain the user typed; the final adjustment aims at it (the per-sex targets are shifted).
    double FlockFeedToGain = 0;
    Arr<double, 3> TargetFeedToGain{};  // [sex]

    // Reference growth: 1..4 W0, c, L, B of males, 5..8 the same of females.
    Arr<double, 11> ReferenceGrowth{};
    // [sex][day] g, days 0..70; slot 0 of the sex being fitted holds its last curve deviation.
    Arr2<double, 3, kDays> ReferenceCurve{};

    // The point being fitted and its box, 1..5.
    Arr<double, kParamCount + 1> CalibrationParams{};
    Arr<double, kParamCount + 1> ParamLower{};
    Arr<double, kParamCount + 1> ParamUpper{};
    // Absolute bounds of the male GrowthCurve k 0..3: [k][0] lower, [k][1] upper.
    Arr2<double, 4, 2> CurveBounds{};

    // Best point met so far per sex: k 0..3 GrowthCurve, k 4 FeedEfficiencyCorrection.
    Arr2<double, 3, 5> BestGrowthCurve{};
    double BestObjective = 0;
    // Counted objective evaluations of the sex being fitted (restarts at 0 for each sex).
    std::int32_t EvaluationCount = 0;

    // Objective.
    double Objective = 0;
    double WeightAtAge = 0;
    double FeedToGainAtAge = 0;
    bool IsFirstEvaluation = false;

    // Quasi-Newton minimiser. HessianFactors 1..15 hold D and L packed by rows of the upper triangle:
    // row i is D[i] followed by L[i+1][i] .. L[n][i]; rows start at 1, 6, 10, 13, 15.
    Arr<double, kFactorCells + 1> HessianFactors{};
    Arr<double, kParamCount + 1> Gradient{};
    Arr<double, kParamCount + 1> CurrentGradient{};
    Arr<double, kParamCount + 1> SavedGradient{};
    Arr<double, kParamCount + 1> SavedParams{};
    Arr<double, kParamCount + 1> Direction{};
    Arr<double, kParamCount + 1> UpdateVector{};
    double UpdateScale = 0;
    double StepLength = 0;
    double GradientProjection = 0;
    double Fmin = 0;
    std::int32_t IterationCount = 0;
    std::int32_t LineSearchTries = 0;

    // Fitting driver: Fmin at the end of the previous cycle of each sex.
    Arr<double, 3> PreviousFmin{};

    // Totals of the calibration now running or last run, for progress and reports: every objective
    // evaluation (counted or not) and every simulation run made outside the objective.
    long TotalEvaluations = 0;
    long OtherRuns = 0;
    // Passes made by the final adjustment of the last calibration, and how it ended.
    int FinalAdjustmentPasses = 0;
    AdjustEnd FinalAdjustmentEnd = AdjustEnd::AlreadyWithin;
    // Its misfit |dAge| / 0.25 + |dFG| / 0.0025 on entry and the smallest it met.
    double AdjustmentEntryMisfit = 0;
    double AdjustmentBestMisfit = 0;
};

// The live weight each sex must reach at the flock age lives in day slot 100 of BodyWeight, which no
// simulation writes.
inline constexpr int kTargetWeightDay = 100;
inline double& TargetWeight(ModelState& m, int sex) {
    return m.BodyWeight[static_cast<std::size_t>(sex)][kTargetWeightDay];
}
inline double TargetWeight(const ModelState& m, int sex) {
    return m.BodyWeight[static_cast<std::size_t>(sex)][kTargetWeightDay];
}

}  // namespace ruvezuv
