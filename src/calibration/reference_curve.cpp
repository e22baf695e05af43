#include "calibration/reference_curve.h"

#include <cmath>

#include "model/simulation.h"

namespace ruvezuv {
namespace {

constexpr int kReferenceDays = 70;

// The female reference when the female breed row is empty.
constexpr double kDefaultFemaleReference[] = {42.2, 0.823964, 4.854755, 0.073568};

std::size_t ix(int i) {
    return static_cast<std::size_t>(i);
}

// Linear interpolation between whole days b and b + 1 at the flock age.
double AtFlockAge(const Arr<double, kDays>& curve, int b, double flockAge) {
    return curve[ix(b)] + (curve[ix(b + 1)] - curve[ix(b)]) * (flockAge - b);
}

}  // namespace

bool SetReferenceGrowth(const ModelState& m, CalibrationState& cal) {
    const auto male = ix(m.MaleBreed);
    const auto female = ix(m.FemaleBreed);
    bool maleHasValues = m.BreedCurveTable[1][1][male] != 0;
    if (maleHasValues) {
        for (int i = 1; i <= 4; ++i)
            cal.ReferenceGrowth[ix(i)] =
                (m.BreedCurveTable[ix(i - 1)][1][female] + m.BreedCurveTable[ix(i - 1)][1][male]) * 0.5;
    }
    if (m.BreedCurveTable[2][1][female] != 0) {
        for (int i = 1; i <= 4; ++i)
            cal.ReferenceGrowth[ix(i + 4)] =
                (m.BreedCurveTable[ix(i - 1)][2][female] + m.BreedCurveTable[ix(i - 1)][2][male]) * 0.5;
    } else {
        for (int i = 1; i <= 4; ++i)
            cal.ReferenceGrowth[ix(i + 4)] = kDefaultFemaleReference[i - 1];
    }
    return maleHasValues;
}

ReferenceEnd BuildReferenceCurve(ModelState& m, CalibrationState& cal, MessageSink& messages,
                                 double boxWeightGrams, double boxFeedToGain) {
    for (int k = 0; k <= 3; ++k) {
        m.GrowthCurve[1][ix(k)] = cal.ReferenceGrowth[ix(k + 1)];
        m.GrowthCurve[2][ix(k)] = cal.ReferenceGrowth[ix(k + 5)];
    }
    m.FeedEfficiencyCorrection[1] = 0.1;
    m.FeedEfficiencyCorrection[2] = 0.13;

    m.TargetValue = kReferenceDays;
    m.TargetKind = 3;
    const RunEnd end = RunSimulation(m, messages);
    if (end == RunEnd::Failed || m.RunFailed == kTrue)
        return ReferenceEnd::RunFailed;
    const auto flockSex = ix(m.ResultSex);
    // A run refused for a diet's energy leaves the weights from its last day on at 0; scaling by the
    // flock weight would then divide by zero.
    if (!(m.BodyWeight[flockSex][kReferenceDays] > 0)) {
        messages.showMessage("The reference run did not reach 70 days: check the energy of the diets");
        return ReferenceEnd::RunStoppedEarly;
    }

    Arr2<double, 3, kDays> raw{};
    int a = 0;
    for (int d = 0; d <= kReferenceDays; ++d) {
        for (std::size_t s = 0; s <= 2; ++s) {
            raw[s][ix(d)] = m.BodyWeight[s][ix(d)];
            cal.ReferenceCurve[s][ix(d)] = raw[s][ix(d)];
        }
        if (a == 0 && d >= 1 && m.BodyWeight[flockSex][ix(d)] > cal.CalibrationTargetWeight)
            a = d;
    }
    if (a == 0)
        a = kReferenceDays;

    const int b = static_cast<int>(std::floor(cal.FlockAge));
    Arr<double, 3> r{};
    for (std::size_t s = 0; s <= 2; ++s)
        r[s] = AtFlockAge(m.BodyWeight[s], b, cal.FlockAge);
    const double ratio = cal.CalibrationTargetWeight / r[flockSex];

    // The gains are scaled, not the weights: day 0 keeps the simulated initial weight.
    for (std::size_t s = 0; s <= 2; ++s)
        for (int d = 1; d <= kReferenceDays; ++d)
            cal.ReferenceCurve[s][ix(d)] =
                cal.ReferenceCurve[s][ix(d - 1)] + ratio * (raw[s][ix(d)] - raw[s][ix(d - 1)]);

    Arr<double, 3> eaten{};
    for (std::size_t s = 0; s <= 2; ++s)
        for (int d = 1; d <= a; ++d)
            eaten[s] = eaten[s] + m.FeedIntake[s][ix(d)];
    if (eaten[flockSex] == 0) {
        messages.showMessage("Error in Feed Intake");
        return ReferenceEnd::NoFeedEaten;
    }

    TargetWeight(m, m.ResultSex) = boxWeightGrams;
    Arr<double, 3> c{};
    for (std::size_t s = 0; s <= 2; ++s)
        c[s] = AtFlockAge(cal.ReferenceCurve[s], b, cal.FlockAge);
    const double scale = TargetWeight(m, m.ResultSex) / c[flockSex];
    for (int s = 0; s <= 2; ++s)
        TargetWeight(m, s) = c[ix(s)] * scale;
    // For a male flock the mixed target is made the mean of the sexes.
    if (m.ResultSex == kMales)
        TargetWeight(m, kFemales) = 2 * TargetWeight(m, kMixed) - TargetWeight(m, kMales);

    Arr<double, 3> sexFactor{};
    SplitFeedToGain(m, cal, sexFactor, boxFeedToGain);
    return ReferenceEnd::Done;
}

void SplitFeedToGain(const ModelState& m, CalibrationState& cal, Arr<double, 3>& SexFactor, double F) {
    const double w = TargetWeight(m, kMixed) / 1000;
    const double r = 1.000245 + 0.028721086 * w - 0.003526308 * (w * w);
    // Females convert feed worse than the mixed flock by half of (r − 1), males better by as much.
    SexFactor[0] = 1.0;
    SexFactor[2] = (r + 1) / 2;
    SexFactor[1] = 2 - SexFactor[2];

    const double w0 = TargetWeight(m, kMixed);
    const double w1 = TargetWeight(m, kMales);
    const double w2 = TargetWeight(m, kFemales);
    auto& g = cal.TargetFeedToGain;
    switch (m.ResultSex) {
        case kMales:
            g[0] = F / SexFactor[1];
            g[1] = F;
            g[2] = (2 * g[0] * w0 - w1 * g[1]) / w2;
            break;
        case kFemales:
            g[2] = F;
            g[0] = F / SexFactor[2];
            g[1] = (2 * g[0] * w0 - w2 * g[2]) / w1;
            break;
        default:
            g[0] = F;
            g[1] = F * SexFactor[1];
            g[2] = (2 * g[0] * w0 - w1 * g[1]) / w2;
            break;
    }
}

}  // namespace ruvezuv
