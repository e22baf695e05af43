#include "calibration/objective.h"

#include <cmath>

#include "model/simulation.h"

namespace ruvezuv {
namespace {

constexpr int kRunDays = 70;
constexpr double kFailureValue = 10000000000.0;

std::size_t ix(int i) {
    return static_cast<std::size_t>(i);
}

}  // namespace

void EvaluateObjective(ModelState& m, CalibrationState& cal, MessageSink& messages) {
    const auto sex = ix(m.RunSex);
    const int offset = m.RunSex == kMales ? 0 : 4;
    for (int k = 0; k <= 3; ++k)
        m.GrowthCurve[sex][ix(k)] =
            cal.ReferenceGrowth[ix(k + 1 + offset)] * cal.CalibrationParams[ix(k + 1)] / 100;
    m.FeedEfficiencyCorrection[sex] = cal.CalibrationParams[5] / 1000;

    m.TargetValue = kRunDays;
    m.TargetKind = 3;
    cal.Objective = 0;
    // A failure left in the model by an earlier run counts as well: the minimiser was tuned with it.
    if (RunSimulation(m, messages) == RunEnd::Failed || m.RunFailed == kTrue) {
        cal.Objective = kFailureValue;
        return;
    }

    const auto& weight = m.BodyWeight[sex];
    const auto& reference = cal.ReferenceCurve[sex];
    if (m.FinalDay > kRunDays)
        m.FinalDay = kRunDays;
    const int n = m.FinalDay;
    double deviation = 0;
    for (int d = 1; d <= n; ++d) {
        const double q = (reference[ix(d)] - weight[ix(d)]) / reference[ix(d)];
        deviation = deviation + q * q;
    }
    cal.ReferenceCurve[sex][0] = deviation;

    // Nearest whole day, a half going to the even day.
    const int r = static_cast<int>(std::nearbyint(cal.FlockAge));
    m.FinalDay = static_cast<Int16>(r);
    double eaten = 0;
    for (int d = 1; d <= r; ++d)
        eaten = eaten + m.FeedIntake[sex][ix(d)];
    cal.WeightAtAge = weight[ix(r)] + (weight[ix(r + 1)] - weight[ix(r)]) * (cal.FlockAge - r);
    cal.FeedToGainAtAge = eaten * 1000 / cal.WeightAtAge;

    const double weightMisfit = (cal.WeightAtAge - TargetWeight(m, m.RunSex)) / 100;
    const double feedMisfit = cal.FeedToGainAtAge - cal.TargetFeedToGain[sex];
    cal.Objective =
        (weightMisfit * weightMisfit) * 1000 + deviation * 1000 + (feedMisfit * feedMisfit) * 500000;

    if (cal.IsFirstEvaluation || cal.Objective < cal.BestObjective) {
        cal.BestObjective = cal.Objective;
        for (int k = 0; k <= 3; ++k)
            cal.BestGrowthCurve[sex][ix(k)] = m.GrowthCurve[sex][ix(k)];
        cal.BestGrowthCurve[sex][4] = m.FeedEfficiencyCorrection[sex];
    }
}

void ModelObjective::evaluate(CalibrationState& cal) {
    EvaluateObjective(m_, cal, messages_);
    cal.TotalEvaluations += 1;
    if (progress_)
        progress_(cal);
}

}  // namespace ruvezuv
