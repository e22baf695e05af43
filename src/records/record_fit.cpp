#include "records/record_fit.h"

#include <algorithm>
#include <cmath>
#include <nlopt.hpp>

#include "records/record_trajectory.h"

namespace ruvezuv {
namespace {

// Scale of a weighing's relative residual (3 %): the sampling error of a weekly weighing of some dozens
// of birds; no published figure was found for it, so it is a stated choice of ours.
constexpr double kResidualScale = 0.03;
// Beyond one scale the loss grows linearly (Huber 1964, the robust loss; k = 1 here).
constexpr double kHuberK = 1.0;
// Weak pull of the factors towards the Location's curve, so that early weighings (a young flock)
// do not move the mature size far: a stated choice of ours (about 5 % of L, 20 % of B per unit).
constexpr double kMatureSizeSpread = 0.05;
constexpr double kRateSpread = 0.20;

// Box of the factors and the correction (the correction's box is the one the triple calibration uses).
constexpr double kFactorLow = 0.7;
constexpr double kFactorHigh = 1.4;
constexpr double kCorrectionLow = 0.004;
constexpr double kCorrectionHigh = 0.25;

constexpr int kEvaluationBudget = 3000;

double huber(double z) {
    const double a = std::abs(z);
    return a <= kHuberK ? 0.5 * z * z : kHuberK * a - 0.5 * kHuberK * kHuberK;
}

struct Layout {
    // Which sexes have their own curve in the fit; a mixed-only record ties both sexes together.
    bool tied = false;
    Arr<bool, 3> curveFree{};
    Arr<bool, 3> correctionFree{};

    int size() const {
        int n = 0;
        for (int s = 1; s <= 2; ++s)
            n += (curveFree[static_cast<std::size_t>(s)] ? 2 : 0) +
                 (correctionFree[static_cast<std::size_t>(s)] ? 1 : 0);
        return tied ? n / 2 : n;
    }
};

bool hasFeed(const FlockRecord& r, Sex sex) {
    return std::any_of(r.weighings.begin(), r.weighings.end(), [&](const Weighing& w) {
        return w.feedKgPerBird && (w.sex == sex || w.sex == kMixed);
    });
}

Layout layoutOf(const std::vector<FlockRecord>& records) {
    Layout layout;
    bool ownSex = false;
    for (const FlockRecord& r : records)
        for (const Weighing& w : r.weighings)
            ownSex = ownSex || w.sex != kMixed;
    layout.tied = !ownSex;
    for (std::size_t s = 1; s <= 2; ++s) {
        for (const FlockRecord& r : records) {
            for (const Weighing& w : r.weighings)
                if (w.sex == kMixed || static_cast<std::size_t>(w.sex) == s)
                    layout.curveFree[s] = true;
            if (hasFeed(r, static_cast<Sex>(s)))
                layout.correctionFree[s] = true;
        }
    }
    return layout;
}

std::vector<double> pack(const Layout& layout, const CurveFactors& f) {
    std::vector<double> x;
    for (std::size_t s = 1; s <= (layout.tied ? 1U : 2U); ++s) {
        if (layout.curveFree[s]) {
            x.push_back(f.matureSize[s]);
            x.push_back(f.rate[s]);
        }
        if (layout.correctionFree[s])
            x.push_back(f.correction[s]);
    }
    return x;
}

CurveFactors unpack(const Layout& layout, const std::vector<double>& x, CurveFactors f) {
    std::size_t i = 0;
    for (std::size_t s = 1; s <= (layout.tied ? 1U : 2U); ++s) {
        if (layout.curveFree[s]) {
            f.matureSize[s] = x[i++];
            f.rate[s] = x[i++];
        }
        if (layout.correctionFree[s])
            f.correction[s] = x[i++];
    }
    if (layout.tied) {
        f.matureSize[2] = f.matureSize[1];
        f.rate[2] = f.rate[1];
        f.correction[2] = f.correction[1];
    }
    return f;
}

void bounds(const Layout& layout, std::vector<double>& low, std::vector<double>& high) {
    for (std::size_t s = 1; s <= (layout.tied ? 1U : 2U); ++s) {
        if (layout.curveFree[s]) {
            low.insert(low.end(), {kFactorLow, kFactorLow});
            high.insert(high.end(), {kFactorHigh, kFactorHigh});
        }
        if (layout.correctionFree[s]) {
            low.push_back(kCorrectionLow);
            high.push_back(kCorrectionHigh);
        }
    }
}

int lastDayOf(const std::vector<FlockRecord>& records) {
    double oldest = 1;
    for (const FlockRecord& r : records)
        for (const Weighing& w : r.weighings)
            oldest = std::max(oldest, w.ageDays);
    return std::min(70, static_cast<int>(std::ceil(oldest)));
}

std::vector<WeighingResidual> residualsOn(const Trajectory& t, const std::vector<FlockRecord>& records) {
    std::vector<WeighingResidual> out;
    for (std::size_t r = 0; r < records.size(); ++r)
        for (const Weighing& w : records[r].weighings) {
            WeighingResidual res;
            res.record = static_cast<int>(r);
            res.line = w.line;
            res.ageDays = w.ageDays;
            res.sex = w.sex;
            res.recordedKg = w.weightKg;
            res.predictedKg = t.weightAt(w.sex, w.ageDays);
            if (w.feedKgPerBird) {
                res.recordedFeedKg = w.feedKgPerBird;
                res.predictedFeedKg = t.feedAt(w.sex, w.ageDays);
            }
            res.outlier = std::abs(res.residualPercent()) > kOutlierResidual * 100;
            out.push_back(res);
        }
    return out;
}

double lossOf(const std::vector<WeighingResidual>& residuals, const CurveFactors& f,
              const CurveFactors& start) {
    double loss = 0;
    for (const WeighingResidual& r : residuals) {
        loss += huber((r.predictedKg - r.recordedKg) / r.recordedKg / kResidualScale);
        if (r.recordedFeedKg && *r.recordedFeedKg > 0)
            loss += huber((*r.predictedFeedKg - *r.recordedFeedKg) / *r.recordedFeedKg / kResidualScale);
    }
    for (std::size_t s = 1; s <= 2; ++s) {
        const double size = std::log(f.matureSize[s] / start.matureSize[s]) / kMatureSizeSpread;
        const double rate = std::log(f.rate[s] / start.rate[s]) / kRateSpread;
        loss += 0.5 * (size * size + rate * rate);
    }
    return loss;
}

struct FitProblem {
    const ModelState& prepared;
    const std::vector<FlockRecord>& records;
    Layout layout;
    CurveFactors start;
    int lastDay = 0;
    int evaluations = 0;
};

double objective(const std::vector<double>& x, std::vector<double>&, void* data) {
    auto& p = *static_cast<FitProblem*>(data);
    ++p.evaluations;
    const CurveFactors f = unpack(p.layout, x, p.start);
    const auto t = GrowTrajectory(p.prepared, f, p.lastDay);
    if (!t)
        return 1e12;  // a run that fails is never the optimum
    return lossOf(residualsOn(*t, p.records), f, p.start);
}

}  // namespace

void ApplyCurveFactors(ModelState& m, const CurveFactors& factors) {
    for (std::size_t s = 1; s <= 2; ++s) {
        m.GrowthCurve[s][2] *= factors.matureSize[s];
        m.GrowthCurve[s][3] *= factors.rate[s];
        m.FeedEfficiencyCorrection[s] = factors.correction[s];
    }
}

CurveFactors UnchangedFactors(const ModelState& m) {
    CurveFactors f;
    for (std::size_t s = 1; s <= 2; ++s)
        f.correction[s] = m.FeedEfficiencyCorrection[s];
    return f;
}

RecordErrors ErrorsOf(const std::vector<WeighingResidual>& residuals) {
    RecordErrors e;
    double sum = 0, sumSq = 0, fcrSum = 0;
    int fcrCount = 0;
    for (const WeighingResidual& r : residuals) {
        const double rel = (r.predictedKg - r.recordedKg) / r.recordedKg;
        sum += std::abs(rel);
        sumSq += rel * rel;
        if (r.recordedFeedKg && *r.recordedFeedKg > 0) {
            const double recorded = *r.recordedFeedKg / r.recordedKg;
            const double predicted = *r.predictedFeedKg / r.predictedKg;
            fcrSum += std::abs(predicted - recorded) / recorded;
            ++fcrCount;
        }
    }
    e.weighings = static_cast<int>(residuals.size());
    if (e.weighings > 0) {
        e.weightMape = sum / e.weighings * 100;
        e.weightResidualSd = std::sqrt(sumSq / e.weighings);
    }
    if (fcrCount > 0)
        e.feedToGainMape = fcrSum / fcrCount * 100;
    return e;
}

Result<std::vector<WeighingResidual>> RecordResiduals(const ModelState& prepared,
                                                      const std::vector<FlockRecord>& records,
                                                      const CurveFactors& factors) {
    const auto t = GrowTrajectory(prepared, factors, lastDayOf(records));
    if (!t)
        return Result<std::vector<WeighingResidual>>::failure(
            "The Location's growth run does not reach the records' last age, so it cannot be compared with "
            "them.");
    return residualsOn(*t, records);
}

Result<RecordFit> FitToRecords(const ModelState& prepared, const std::vector<FlockRecord>& records) {
    if (records.empty())
        return Result<RecordFit>::failure("No flock record was given.");
    FitProblem problem{prepared, records, layoutOf(records), UnchangedFactors(prepared), lastDayOf(records)};
    if (!GrowTrajectory(prepared, problem.start, problem.lastDay))
        return Result<RecordFit>::failure(
            "The Location's growth run does not reach the records' last age, so it cannot be fitted to "
            "them.");
    std::vector<double> x = pack(problem.layout, problem.start);
    std::vector<double> low, high;
    bounds(problem.layout, low, high);
    for (std::size_t i = 0; i < x.size(); ++i)
        x[i] = std::clamp(x[i], low[i], high[i]);

    nlopt::opt opt(nlopt::LN_BOBYQA, static_cast<unsigned>(x.size()));
    opt.set_lower_bounds(low);
    opt.set_upper_bounds(high);
    opt.set_min_objective(objective, &problem);
    opt.set_xtol_rel(1e-7);
    opt.set_ftol_abs(1e-10);
    opt.set_maxeval(kEvaluationBudget);
    double best = 0;
    try {
        opt.optimize(x, best);
    } catch (const std::exception& e) {
        return Result<RecordFit>::failure(std::string("The fit to the records stopped: ") + e.what());
    }
    RecordFit fit;
    fit.factors = unpack(problem.layout, x, problem.start);
    fit.evaluations = problem.evaluations;
    auto residuals = RecordResiduals(prepared, records, fit.factors);
    if (!residuals)
        return Result<RecordFit>::failure(residuals.error());
    fit.residuals = *residuals;
    fit.errors = ErrorsOf(fit.residuals);
    return fit;
}

}  // namespace ruvezuv
