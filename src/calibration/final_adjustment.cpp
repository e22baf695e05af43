#include "calibration/final_adjustment.h"

#include "model/run_days.h"

#include <cmath>

#include "model/simulation.h"

namespace ruvezuv {
namespace {

struct Misfit {
    double dAge = 0;
    double dFG = 0;
};

Misfit MisfitOfLastRun(const ModelState& m, const CalibrationState& cal) {
    return {m.FinalAge - cal.FlockAge, m.FeedToGain - cal.FlockFeedToGain};
}

bool Done(const Misfit& f) {
    return std::fabs(f.dFG) < 0.0025 && std::fabs(f.dAge) < 0.25;
}

bool GoOn(const Misfit& f) {
    return std::fabs(f.dFG) > 0.002 || std::fabs(f.dAge) > 0.5;
}

// The parameters the adjustment moves.
struct Adjusted {
    double maleL = 0;
    double femaleL = 0;
    Arr<double, 3> correction{};

    static Adjusted Of(const ModelState& m) {
        return {m.GrowthCurve[1][2], m.GrowthCurve[2][2], m.FeedEfficiencyCorrection};
    }
    void RestoreInto(ModelState& m) const {
        m.GrowthCurve[1][2] = maleL;
        m.GrowthCurve[2][2] = femaleL;
        m.FeedEfficiencyCorrection = correction;
    }
};

}  // namespace

double AdjustmentMisfit(double dAge, double dFG) {
    return std::fabs(dAge) / 0.25 + std::fabs(dFG) / 0.0025;
}

AdjustEnd FinalAdjustment(ModelState& m, CalibrationState& cal, MessageSink& messages,
                          const PassObserver& observer) {
    cal.FinalAdjustmentPasses = 0;
    for (std::size_t s = 1; s <= 2; ++s)
        for (std::size_t k = 0; k <= 3; ++k)
            cal.BestGrowthCurve[s][k] = m.GrowthCurve[s][k];

    double previousAge = 0;
    double lastAge = 0;
    Misfit f = MisfitOfLastRun(m, cal);
    Adjusted best = Adjusted::Of(m);
    double bestMisfit = AdjustmentMisfit(f.dAge, f.dFG);
    cal.AdjustmentEntryMisfit = bestMisfit;
    cal.AdjustmentBestMisfit = bestMisfit;
    if (Done(f))
        return AdjustEnd::AlreadyWithin;

    if (m.ResultSex == kMixed) {
        // Both sexes start from their mean correction, less the misfit; slot 0 keeps the sum.
        auto& fec = m.FeedEfficiencyCorrection;
        fec[0] = fec[2] + fec[1];
        fec[1] = fec[0] * 0.5 - f.dFG;
        fec[2] = fec[0] * 0.5 - f.dFG;
    }

    while (cal.FinalAdjustmentPasses < kFinalAdjustmentPassLimit) {
        const double s = std::fabs(previousAge - lastAge) > std::fabs(f.dAge) ? 1.0 : -1.0;
        if (std::fabs(f.dAge) > 0.2) {
            m.GrowthCurve[1][2] = m.GrowthCurve[1][2] - s * f.dAge * 0.01;
            m.GrowthCurve[2][2] = m.GrowthCurve[2][2] - s * f.dAge * 0.01;
        }
        if (std::fabs(f.dAge) > 3) {
            m.GrowthCurve[1][2] = cal.BestGrowthCurve[1][2];
            m.GrowthCurve[2][2] = cal.BestGrowthCurve[2][2];
        }
        if (std::fabs(f.dFG) > 0.002) {
            m.FeedEfficiencyCorrection[1] = m.FeedEfficiencyCorrection[1] - 0.2 * f.dFG;
            m.FeedEfficiencyCorrection[2] = m.FeedEfficiencyCorrection[2] - 0.2 * f.dFG;
        }
        const RunEnd end = RunSimulation(m, messages);
        cal.FinalAdjustmentPasses += 1;
        cal.OtherRuns += 1;
        if (observer)
            observer(m, cal.FinalAdjustmentPasses);

        // A failed run, or one that ran out of days (its feed:gain is that of an earlier run), tells
        // nothing about the parameters just tried.
        if (end == RunEnd::Failed || m.RunFailed == kTrue) {
            m.RunFailed = kFalse;
            best.RestoreInto(m);
            return AdjustEnd::RunFailed;
        }
        if (end == RunEnd::OutOfDays || m.FinalDay > kLastRunDay) {
            best.RestoreInto(m);
            return AdjustEnd::OutOfDays;
        }

        if (Done(f))
            return AdjustEnd::Converged;
        previousAge = lastAge;
        lastAge = m.FinalAge;
        f = MisfitOfLastRun(m, cal);
        const double misfit = AdjustmentMisfit(f.dAge, f.dFG);
        if (misfit < bestMisfit) {
            bestMisfit = misfit;
            cal.AdjustmentBestMisfit = misfit;
            best = Adjusted::Of(m);
        }
        if (!GoOn(f))
            return AdjustEnd::Converged;
    }
    best.RestoreInto(m);
    return AdjustEnd::PassLimit;
}

}  // namespace ruvezuv
