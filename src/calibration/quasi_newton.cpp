#include "calibration/quasi_newton.h"

#include <cmath>

namespace ruvezuv {

namespace {

constexpr int n = kParamCount;
constexpr int kIterationLimit = 500;
constexpr int kRejectedStepLimit = 50;
// A move counts as significant above tol / 100 of (|x| + 1).
const double kTolerance = 1E-7 / 100000.0;
const double kSignificantMove = kTolerance / 100.0;

std::size_t ix(int i) {
    return static_cast<std::size_t>(i);
}

}  // namespace

int FactorPosD(int i) {
    int p = 1;
    for (int r = 1; r < i; ++r)
        p += n + 1 - r;
    return p;
}

int FactorPosL(int i, int j) {
    return FactorPosD(j) + (i - j);
}

void ClampParams(CalibrationState& cal) {
    auto& x = cal.CalibrationParams;
    for (int i = 1; i <= n; ++i) {
        if (x[ix(i)] > cal.ParamLower[ix(i)]) {
            if (x[ix(i)] >= cal.ParamUpper[ix(i)])
                x[ix(i)] = cal.ParamUpper[ix(i)];
        } else {
            x[ix(i)] = cal.ParamLower[ix(i)];
        }
    }
}

void ResetFactors(CalibrationState& cal) {
    auto& a = cal.HessianFactors;
    for (int p = 1; p <= kFactorCells; ++p)
        a[ix(p)] = 0;
    for (int i = 1; i <= n; ++i)
        a[ix(FactorPosD(i))] = 1;
    // The feed-efficiency parameter is the correction times 1000; a tiny curvature lets its first
    // step reach across its box.
    a[ix(FactorPosD(n))] = 0.000001;
}

void ForwardGradient(CalibrationState& cal, ObjectiveFunction& objective) {
    auto& x = cal.CalibrationParams;
    const double f0 = cal.Objective;
    for (int i = 1; i <= n; ++i) {
        double h = std::fabs(x[ix(i)]) / 1000;
        if (h < 0.000001)
            h = 0.000001;
        x[ix(i)] = x[ix(i)] + h;
        objective.evaluate(cal);
        cal.EvaluationCount += 1;
        cal.Gradient[ix(i)] = (cal.Objective - f0) / h;
        x[ix(i)] = x[ix(i)] - h;
    }
    cal.Objective = f0;
}

void SolveDirection(CalibrationState& cal) {
    const auto& a = cal.HessianFactors;
    auto& t = cal.Direction;
    // Forward: L·y = b, walking column j of each row i down the packed rows.
    int p = 1;
    for (int i = 2; i <= n; ++i) {
        double s = t[ix(i)];
        p = i;
        for (int j = 1; j <= i - 1; ++j) {
            s = s - a[ix(p)] * t[ix(j)];
            p = p + n - j;
        }
        t[ix(i)] = s;
    }
    // p is now the position of D[n].
    t[ix(n)] = t[ix(n)] / a[ix(p)];
    // Backward: D·Lᵀ·t = y.
    for (int k = 2; k <= n; ++k) {
        const int i = n + 1 - k;
        int q = p - k;
        double s = t[ix(i)] / a[ix(q)];
        p = q;
        for (int j = i + 1; j <= n; ++j) {
            q = q + 1;
            s = s - a[ix(q)] * t[ix(j)];
        }
        t[ix(i)] = s;
    }
}

void UpdateFactors(CalibrationState& cal) {
    auto& a = cal.HessianFactors;
    auto& z = cal.UpdateVector;
    auto& beta = cal.Direction;
    double sigma = cal.UpdateScale;

    // w = L⁻¹·z.
    Arr<double, kParamCount + 1> w{};
    w[1] = z[1];
    for (int i = 2; i <= n; ++i) {
        double s = z[ix(i)];
        int p = i;
        for (int j = 1; j <= i - 1; ++j) {
            s = s - a[ix(p)] * w[ix(j)];
            p = p + n - j;
        }
        w[ix(i)] = s;
    }

    for (int i = 1; i <= n; ++i) {
        const std::size_t p = ix(FactorPosD(i));
        const double dBar = sigma * (w[ix(i)] * w[ix(i)]) + a[p];
        if (dBar <= 0)
            return;
        a[p] = dBar;
        beta[ix(i)] = sigma * w[ix(i)] / dBar;
        sigma = sigma - dBar * (beta[ix(i)] * beta[ix(i)]);
    }

    for (int i = 1; i <= n - 1; ++i) {
        int p = FactorPosD(i);
        for (int j = i + 1; j <= n; ++j) {
            p = p + 1;
            z[ix(j)] = z[ix(j)] - a[ix(p)] * w[ix(i)];
            a[ix(p)] = a[ix(p)] + beta[ix(i)] * z[ix(j)];
        }
    }
}

namespace {

enum class LineSearchEnd { Accepted, GaveUp, FitStopped };

LineSearchEnd LineSearch(CalibrationState& cal, ObjectiveFunction& objective) {
    auto& x = cal.CalibrationParams;
    const auto& t = cal.Direction;
    for (;;) {
        for (int i = 1; i <= n; ++i)
            x[ix(i)] = cal.SavedParams[ix(i)] + cal.StepLength * t[ix(i)];
        ClampParams(cal);
        objective.evaluate(cal);
        if (objective.runFailed()) {
            objective.showMessage("error 1");
            objective.clearRunFailed();
            return LineSearchEnd::FitStopped;
        }
        cal.EvaluationCount += 1;
        if (cal.Objective < cal.Fmin)
            return LineSearchEnd::Accepted;
        cal.LineSearchTries += 1;
        if (cal.LineSearchTries >= kRejectedStepLimit) {
            x = cal.SavedParams;
            return LineSearchEnd::GaveUp;
        }
        cal.StepLength = cal.StepLength / 4;
    }
}

bool MoveIsSignificant(const CalibrationState& cal) {
    for (int k = 1; k <= n; ++k) {
        const double move = std::fabs(cal.StepLength * cal.Direction[ix(k)]);
        if (move / (std::fabs(cal.CalibrationParams[ix(k)]) + 1) > kSignificantMove)
            return true;
    }
    return false;
}

// The BFGS update B + y·yᵀ / (yᵀs) − B·s·sᵀ·B / (sᵀ·B·s) as two rank-one changes of the factors.
void UpdateCurvature(CalibrationState& cal, ObjectiveFunction& objective) {
    ForwardGradient(cal, objective);
    double s1 = 0;
    for (int i = 1; i <= n; ++i) {
        cal.SavedParams[ix(i)] = cal.SavedGradient[ix(i)];
        cal.CurrentGradient[ix(i)] = cal.Gradient[ix(i)];
        s1 = s1 + cal.Direction[ix(i)] * cal.CurrentGradient[ix(i)];
    }
    const double d1 = s1 - cal.GradientProjection;
    if (d1 <= 0)
        return;
    for (int i = 1; i <= n; ++i)
        cal.UpdateVector[ix(i)] = cal.CurrentGradient[ix(i)] - cal.SavedParams[ix(i)];
    cal.UpdateScale = 1 / (d1 * cal.StepLength);
    UpdateFactors(cal);
    for (int i = 1; i <= n; ++i)
        cal.UpdateVector[ix(i)] = cal.SavedParams[ix(i)];
    cal.UpdateScale = 1 / cal.GradientProjection;
    UpdateFactors(cal);
}

}  // namespace

CycleEnd QuasiNewtonCycle(CalibrationState& cal, ObjectiveFunction& objective) {
    ClampParams(cal);
    ResetFactors(cal);
    ClampParams(cal);

    objective.evaluate(cal);
    cal.EvaluationCount += 1;
    cal.Fmin = cal.Objective;
    cal.IterationCount = 0;

    ForwardGradient(cal, objective);
    cal.CurrentGradient = cal.Gradient;

    for (;;) {
        cal.IterationCount += 1;
        for (int i = 1; i <= n; ++i)
            cal.Direction[ix(i)] = -cal.CurrentGradient[ix(i)];
        SolveDirection(cal);

        double projection = 0;
        for (int i = 1; i <= n; ++i)
            projection = projection + cal.Direction[ix(i)] * cal.CurrentGradient[ix(i)];
        cal.GradientProjection = projection;
        cal.SavedGradient = cal.CurrentGradient;
        cal.SavedParams = cal.CalibrationParams;
        cal.LineSearchTries = 0;
        cal.StepLength = 1;

        switch (LineSearch(cal, objective)) {
            case LineSearchEnd::FitStopped:
                return CycleEnd::FitStopped;
            case LineSearchEnd::GaveUp:
                return CycleEnd::Completed;
            case LineSearchEnd::Accepted:
                break;
        }
        cal.Fmin = cal.Objective;

        if (cal.IterationCount >= kIterationLimit) {
            cal.IterationCount += 1;
            return CycleEnd::Completed;
        }
        if (!MoveIsSignificant(cal)) {
            cal.IterationCount += 1;
            return CycleEnd::Completed;
        }
        UpdateCurvature(cal, objective);
    }
}

}  // namespace ruvezuv
