#include "calibration/quasi_newton.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_paths.h"

namespace ruvezuv {
namespace {

using Dense = std::array<std::array<double, 6>, 6>;  // [1..5][1..5]
using Vec = std::array<double, 6>;                   // [1..5]

// Rows of the packed upper triangle start at these positions; row i holds D[i], then L[i+1][i] .. L[5][i].
constexpr std::array<int, 6> kRowStart{0, 1, 6, 10, 13, 15};

int packed(int row, int col) {  // D[i] is packed(i, i); L[i][j] (i > j) is packed(i, j)
    return kRowStart[static_cast<std::size_t>(col)] + (row - col);
}

// Writes a unit lower-triangular L (below the diagonal of `lower`) and diagonal D into the factors.
void setFactors(CalibrationState& cal, const Dense& lower, const Vec& d) {
    cal.HessianFactors.fill(0);
    for (int i = 1; i <= 5; ++i) {
        cal.HessianFactors[packed(i, i)] = d[i];
        for (int j = 1; j < i; ++j)
            cal.HessianFactors[packed(i, j)] = lower[i][j];
    }
}

// The dense matrix L·D·Lᵀ of the packed factors, computed the plain way.
Dense denseFromFactors(const CalibrationState& cal) {
    Dense l{};
    Vec d{};
    for (int i = 1; i <= 5; ++i) {
        l[i][i] = 1;
        d[i] = cal.HessianFactors[packed(i, i)];
        for (int j = 1; j < i; ++j)
            l[i][j] = cal.HessianFactors[packed(i, j)];
    }
    Dense a{};
    for (int i = 1; i <= 5; ++i)
        for (int j = 1; j <= 5; ++j)
            for (int k = 1; k <= 5; ++k)
                a[i][j] += l[i][k] * d[k] * l[j][k];
    return a;
}

Vec multiply(const Dense& a, const Vec& t) {
    Vec b{};
    for (int i = 1; i <= 5; ++i)
        for (int j = 1; j <= 5; ++j)
            b[i] += a[i][j] * t[j];
    return b;
}

Dense identityLower() {
    return Dense{};
}

// A well-conditioned factorisation with every off-diagonal cell in use.
void setMixedFactors(CalibrationState& cal) {
    Dense l{};
    l[2][1] = 0.5;
    l[3][1] = -0.25;
    l[3][2] = 1.5;
    l[4][1] = 0.75;
    l[4][2] = -1.0;
    l[4][3] = 0.2;
    l[5][1] = 2.0;
    l[5][2] = 0.3;
    l[5][3] = -0.6;
    l[5][4] = 1.1;
    setFactors(cal, l, Vec{0, 2.0, 0.5, 3.0, 1.25, 0.8});
}

TEST(FactorStorage, DiagonalPositionsFollowThePackedRows) {
    const int expected[] = {1, 6, 10, 13, 15};
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(FactorPosD(i), expected[i - 1]);
    EXPECT_EQ(FactorPosL(2, 1), 2);
    EXPECT_EQ(FactorPosL(5, 1), 5);
    EXPECT_EQ(FactorPosL(5, 4), 14);
    EXPECT_EQ(FactorPosL(4, 2), 8);
}

TEST(ResetFactors, IdentityWithTinyLastCurvature) {
    CalibrationState cal;
    cal.HessianFactors.fill(7);
    ResetFactors(cal);
    const Dense a = denseFromFactors(cal);
    for (int i = 1; i <= 5; ++i)
        for (int j = 1; j <= 5; ++j)
            EXPECT_EQ(a[i][j], i != j ? 0.0 : (i == 5 ? 0.000001 : 1.0)) << i << "," << j;
}

TEST(SolveDirection, InitialFactorsScaleOnlyTheLastComponent) {
    CalibrationState cal;
    ResetFactors(cal);
    cal.Direction = {0, 1, -2, 3, -4, 5};
    SolveDirection(cal);
    EXPECT_EQ(cal.Direction[1], 1);
    EXPECT_EQ(cal.Direction[2], -2);
    EXPECT_EQ(cal.Direction[3], 3);
    EXPECT_EQ(cal.Direction[4], -4);
    EXPECT_DOUBLE_EQ(cal.Direction[5], 5e6);
}

TEST(SolveDirection, HandWorkedCouplings) {
    // L[2][1] = 2, D = I: the matrix has the block [[1, 2], [2, 5]]; b = (3, 7, 0, 0, 0) gives t = (1, 1, 0,
    // 0, 0).
    CalibrationState cal;
    Dense l = identityLower();
    l[2][1] = 2;
    setFactors(cal, l, Vec{0, 1, 1, 1, 1, 1});
    cal.Direction = {0, 3, 7, 0, 0, 0};
    SolveDirection(cal);
    const Vec expected{0, 1, 1, 0, 0, 0};
    for (int i = 1; i <= 5; ++i)
        EXPECT_DOUBLE_EQ(cal.Direction[i], expected[i]) << i;

    // L[5][4] = -1, D = (1, 1, 1, 2, 4): block rows 4, 5 are [[2, -2], [-2, 6]]; b = (0, 0, 0, 2, 2) gives
    // t[5] = 1 and t[4] = 2: 2·2 − 2·1 = 2 and −2·2 + 6·1 = 2.
    l = identityLower();
    l[5][4] = -1;
    setFactors(cal, l, Vec{0, 1, 1, 1, 2, 4});
    cal.Direction = {0, 0, 0, 0, 2, 2};
    SolveDirection(cal);
    EXPECT_DOUBLE_EQ(cal.Direction[4], 2);
    EXPECT_DOUBLE_EQ(cal.Direction[5], 1);
    EXPECT_DOUBLE_EQ(cal.Direction[1], 0);
}

TEST(SolveDirection, InvertsTheDenseProductOfFullFactors) {
    CalibrationState cal;
    setMixedFactors(cal);
    const Vec t{0, 1.0, -0.5, 2.0, 0.25, -1.5};
    const Vec b = multiply(denseFromFactors(cal), t);
    cal.Direction = b;
    SolveDirection(cal);
    for (int i = 1; i <= 5; ++i)
        EXPECT_NEAR(cal.Direction[i], t[i], 1e-12) << i;
}

TEST(UpdateFactors, ZeroScaleChangesNothing) {
    CalibrationState cal;
    setMixedFactors(cal);
    const auto before = cal.HessianFactors;
    cal.UpdateVector = {0, 1, 2, 3, 4, 5};
    cal.UpdateScale = 0;
    UpdateFactors(cal);
    for (int p = 1; p <= 15; ++p)
        EXPECT_EQ(cal.HessianFactors[p], before[p]) << p;
}

TEST(UpdateFactors, HandWorkedRankOneChanges) {
    // I + 3·e1·e1ᵀ: D[1] becomes 4, nothing else moves.
    CalibrationState cal;
    ResetFactors(cal);
    cal.HessianFactors[packed(5, 5)] = 1;
    cal.UpdateVector = {0, 1, 0, 0, 0, 0};
    cal.UpdateScale = 3;
    UpdateFactors(cal);
    EXPECT_DOUBLE_EQ(cal.HessianFactors[1], 4);
    for (int p = 2; p <= 15; ++p)
        EXPECT_EQ(cal.HessianFactors[p], (p == 6 || p == 10 || p == 13 || p == 15) ? 1.0 : 0.0) << p;
    EXPECT_DOUBLE_EQ(cal.Direction[1], 0.75);  // β[1] = σ·w[1] / d̄ = 3 / 4

    // I + z·zᵀ with z = (1, 1, 0, 0, 0): [[2, 1], [1, 2]] = L·D·Lᵀ with D = (2, 1.5), L[2][1] = 0.5;
    // β = (1/2, 1/3).
    ResetFactors(cal);
    cal.HessianFactors[packed(5, 5)] = 1;
    cal.UpdateVector = {0, 1, 1, 0, 0, 0};
    cal.UpdateScale = 1;
    UpdateFactors(cal);
    EXPECT_DOUBLE_EQ(cal.HessianFactors[packed(1, 1)], 2);
    EXPECT_DOUBLE_EQ(cal.HessianFactors[packed(2, 1)], 0.5);
    EXPECT_DOUBLE_EQ(cal.HessianFactors[packed(2, 2)], 1.5);
    EXPECT_DOUBLE_EQ(cal.Direction[1], 0.5);
    EXPECT_DOUBLE_EQ(cal.Direction[2], 1.0 / 3.0);
    for (int i = 3; i <= 5; ++i)
        EXPECT_EQ(cal.HessianFactors[packed(i, i)], 1);
    EXPECT_EQ(cal.HessianFactors[packed(3, 1)], 0);
    EXPECT_EQ(cal.HessianFactors[packed(3, 2)], 0);
}

TEST(UpdateFactors, AbandonedWhereADiagonalWouldTurnNonPositive) {
    // I − z·zᵀ with z = (0.5, 1, 0, 0, 0): d̄[1] = −0.25 + 1 = 0.75 is kept, β[1] = −2/3, σ becomes
    // −1 − 0.75·4/9 = −4/3, and d̄[2] = −4/3 + 1 < 0 abandons the rest: L and D[2..5] stay as they were.
    CalibrationState cal;
    ResetFactors(cal);
    cal.HessianFactors[packed(5, 5)] = 1;
    cal.UpdateVector = {0, 0.5, 1, 0, 0, 0};
    cal.UpdateScale = -1;
    UpdateFactors(cal);
    EXPECT_DOUBLE_EQ(cal.HessianFactors[packed(1, 1)], 0.75);
    EXPECT_EQ(cal.HessianFactors[packed(2, 2)], 1);
    EXPECT_EQ(cal.HessianFactors[packed(2, 1)], 0);
    EXPECT_EQ(cal.UpdateVector[2], 1);  // the elimination step never ran

    // A zero diagonal counts as abandoned too: I − e1·e1ᵀ leaves everything as it was.
    ResetFactors(cal);
    cal.UpdateVector = {0, 1, 0, 0, 0, 0};
    cal.UpdateScale = -1;
    UpdateFactors(cal);
    EXPECT_EQ(cal.HessianFactors[packed(1, 1)], 1);
}

TEST(UpdateFactors, MatchesTheDenseRankOneSum) {
    const struct {
        double sigma;
        Vec z;
    } cases[] = {
        {0.7, {0, 1.0, -2.0, 0.5, 3.0, -1.0}},
        {-0.05, {0, 0.3, 0.1, -0.2, 0.4, 0.25}},  // a downdate that stays positive definite
    };
    for (const auto& c : cases) {
        CalibrationState cal;
        setMixedFactors(cal);
        Dense expected = denseFromFactors(cal);
        for (int i = 1; i <= 5; ++i)
            for (int j = 1; j <= 5; ++j)
                expected[i][j] += c.sigma * c.z[i] * c.z[j];
        cal.UpdateVector = c.z;
        cal.UpdateScale = c.sigma;
        UpdateFactors(cal);
        const Dense got = denseFromFactors(cal);
        for (int i = 1; i <= 5; ++i)
            for (int j = 1; j <= 5; ++j)
                EXPECT_NEAR(got[i][j], expected[i][j], 1e-12) << c.sigma << " " << i << "," << j;
    }
}

TEST(ClampParams, PutsEachParameterIntoItsBox) {
    const struct {
        double x, lower, upper, expected;
    } cases[] = {
        {100, 50, 150, 100},
        {150, 50, 150, 150},
        {151, 50, 150, 150},
        {50, 50, 150, 50},
        {49.9, 50, 150, 50},
        {-1e300, 4, 250, 4},
        {std::numeric_limits<double>::quiet_NaN(), 4, 250, 4},
    };
    for (const auto& c : cases) {
        CalibrationState cal;
        for (int i = 1; i <= 5; ++i) {
            cal.CalibrationParams[i] = c.x;
            cal.ParamLower[i] = c.lower;
            cal.ParamUpper[i] = c.upper;
        }
        ClampParams(cal);
        for (int i = 1; i <= 5; ++i)
            EXPECT_EQ(cal.CalibrationParams[i], c.expected) << c.x;
    }
}

// An objective given as a plain function of the five parameters; records every point it is asked.
class FunctionObjective : public ObjectiveFunction {
public:
    explicit FunctionObjective(std::function<double(const Vec&)> f) : f_(std::move(f)) {}
    void evaluate(CalibrationState& cal) override {
        Vec x{};
        for (int i = 1; i <= 5; ++i)
            x[i] = cal.CalibrationParams[i];
        points.push_back(x);
        if (failFrom >= 0 && static_cast<int>(points.size()) > failFrom)
            failed = true;
        cal.Objective = failed ? 1e10 : f_(x);
    }
    bool runFailed() const override { return failed; }
    void clearRunFailed() override { failed = false; }
    void showMessage(const std::string& text) override { messages.push_back(text); }

    std::vector<Vec> points;
    std::vector<std::string> messages;
    int failFrom = -1;  // evaluations after this many fail
    bool failed = false;

private:
    std::function<double(const Vec&)> f_;
};

void setBox(CalibrationState& cal) {
    const double lower[] = {50, 50, 50, 50, 4};
    const double upper[] = {150, 200, 150, 200, 250};
    for (int i = 1; i <= 5; ++i) {
        cal.ParamLower[i] = lower[i - 1];
        cal.ParamUpper[i] = upper[i - 1];
    }
}

TEST(ForwardGradient, StepIsAThousandthOfTheValueWithAFloor) {
    // f = Σ x²: the forward quotient is ((x + h)² − x²) / h = 2x + h.
    FunctionObjective f([](const Vec& x) {
        double s = 0;
        for (int i = 1; i <= 5; ++i)
            s += x[i] * x[i];
        return s;
    });
    CalibrationState cal;
    cal.CalibrationParams = {0, 3, 0, -500, 1e-4, 100};
    cal.EvaluationCount = 10;
    f.evaluate(cal);
    const double f0 = cal.Objective;
    ForwardGradient(cal, f);
    const double h[] = {0.003, 0.000001, 0.5, 0.000001, 0.1};
    const double x[] = {3, 0, -500, 1e-4, 100};
    for (int i = 1; i <= 5; ++i)
        // The difference of two values near f0 carries a rounding error of about f0 · 1e-16 / h.
        EXPECT_NEAR(cal.Gradient[i], 2 * x[i - 1] + h[i - 1], 1e-15 * f0 / h[i - 1] + 1e-9) << i;
    EXPECT_EQ(cal.Objective, f0);
    EXPECT_EQ(cal.EvaluationCount, 15);
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(cal.CalibrationParams[i], x[i - 1]);
    ASSERT_EQ(f.points.size(), 6u);
    EXPECT_EQ(f.points[3][3], -499.5);  // one parameter moved at a time, by +h
    EXPECT_EQ(f.points[3][1], 3);
}

TEST(QuasiNewtonCycle, FirstTrialPointFollowsTheInitialFactors) {
    // A linear objective has the gradient b everywhere; the first trial is x − b for the growth
    // parameters and x − 1,000,000·b[5] for the feed-efficiency one, clamped into the box.
    const Vec b{0, 1.0, -2.0, 0.5, 0.0, 0.001};
    FunctionObjective f([&](const Vec& x) {
        double s = 0;
        for (int i = 1; i <= 5; ++i)
            s += b[i] * x[i];
        return s;
    });
    CalibrationState cal;
    setBox(cal);
    cal.CalibrationParams = {0, 100, 100, 100, 100, 100};
    static_cast<void>(QuasiNewtonCycle(cal, f));
    ASSERT_GE(f.points.size(), 7u);
    const Vec& trial = f.points[6];  // after the starting point and the five gradient points
    EXPECT_NEAR(trial[1], 99.0, 1e-6);
    EXPECT_NEAR(trial[2], 102.0, 1e-6);
    EXPECT_NEAR(trial[3], 99.5, 1e-6);
    EXPECT_NEAR(trial[4], 100.0, 1e-6);
    EXPECT_EQ(trial[5], 4.0);  // 100 − 1000 clamped to the lower bound
}

TEST(QuasiNewtonCycle, PointOnABoundPushedOutwardIsRejectedFiftyTimes) {
    // f = x1 with x1 on its lower bound and no slope elsewhere: every trial clamps back to the saved
    // point, no trial decreases f, and after 50 rejected steps the cycle ends where it began.
    FunctionObjective f([](const Vec& x) { return x[1]; });
    CalibrationState cal;
    setBox(cal);
    cal.CalibrationParams = {0, 50, 100, 100, 100, 100};
    EXPECT_EQ(QuasiNewtonCycle(cal, f), CycleEnd::Completed);
    EXPECT_EQ(cal.EvaluationCount, 1 + 5 + 50);
    EXPECT_EQ(cal.LineSearchTries, 50);
    EXPECT_EQ(cal.StepLength, std::ldexp(1.0, -2 * 49));  // 1, 1/4, ..., 4^-49
    EXPECT_EQ(cal.CalibrationParams[1], 50);
    for (std::size_t k = 6; k < f.points.size(); ++k)
        EXPECT_EQ(f.points[k][1], 50) << k;
    EXPECT_EQ(cal.Fmin, 50);
}

TEST(QuasiNewtonCycle, ConvergesOnASeparableQuadratic) {
    // f = Σ a_i (x_i − c_i)². With forward differences of step h = x / 1000 the quotient is
    // 2a(x − c) + a·h, zero at x = c·2000/2001 (0.05 % below c); the true minimum is c. A cycle ends
    // where no step along its direction lowers f any more, which is near these points but not on them.
    const Vec a{0, 1.0, 0.5, 2.0, 1.5, 0.01};
    const Vec c{0, 80, 120, 90, 110, 100};
    FunctionObjective f([&](const Vec& x) {
        double s = 0;
        for (int i = 1; i <= 5; ++i)
            s += a[i] * ((x[i] - c[i]) * (x[i] - c[i]));
        return s;
    });
    CalibrationState cal;
    setBox(cal);
    cal.CalibrationParams = {0, 100, 100, 100, 100, 60};
    ASSERT_EQ(QuasiNewtonCycle(cal, f), CycleEnd::Completed);
    for (int i = 1; i <= 5; ++i) {
        const double x = cal.CalibrationParams[i];
        EXPECT_NEAR(x, c[i], 0.002 * c[i]) << i;
    }
    EXPECT_LT(cal.IterationCount, 500);
    double atEnd = 0;
    for (int i = 1; i <= 5; ++i) {
        const double e = cal.CalibrationParams[i] - c[i];
        atEnd += a[i] * (e * e);
    }
    EXPECT_DOUBLE_EQ(cal.Fmin, atEnd);  // the end point is the last accepted one
    EXPECT_LT(cal.Fmin, 0.01);
}

TEST(QuasiNewtonCycle, ParameterWhoseMinimumLiesOutsideTheBoxEndsOnTheBound) {
    const Vec c{0, 40, 120, 90, 110, 300};
    FunctionObjective f([&](const Vec& x) {
        double s = 0;
        for (int i = 1; i <= 5; ++i)
            s += (x[i] - c[i]) * (x[i] - c[i]);
        return s;
    });
    CalibrationState cal;
    setBox(cal);
    cal.CalibrationParams = {0, 100, 100, 100, 100, 100};
    ASSERT_EQ(QuasiNewtonCycle(cal, f), CycleEnd::Completed);
    EXPECT_EQ(cal.CalibrationParams[1], 50);
    EXPECT_EQ(cal.CalibrationParams[5], 250);
    EXPECT_NEAR(cal.CalibrationParams[2], 120, 0.5);
    EXPECT_NEAR(cal.CalibrationParams[3], 90, 0.5);
}

// The named values of tests/data/calibration/quasi_newton_reference.txt ("name value" lines, doubles as
// hex floats), written by tests/calibration/reference_quasi_newton.py.
std::map<std::string, std::string> readCycleReference() {
    std::map<std::string, std::string> values;
    std::ifstream in(std::string(RUVEZUV_TESTDATA_DIR) + "/calibration/quasi_newton_reference.txt");
    std::string text;
    while (std::getline(in, text)) {
        if (text.empty() || text[0] == '#')
            continue;
        std::istringstream words(text);
        std::string name, value;
        words >> name >> value;
        values[name] = value;
    }
    return values;
}

// The reference value called `name`; a missing one fails the test that asks for it.
double referenceDouble(const std::map<std::string, std::string>& values, const std::string& name) {
    const auto it = values.find(name);
    if (it == values.end()) {
        ADD_FAILURE() << "no reference value " << name;
        return std::numeric_limits<double>::quiet_NaN();
    }
    return std::strtod(it->second.c_str(), nullptr);
}

long referenceCount(const std::map<std::string, std::string>& values, const std::string& name) {
    const auto it = values.find(name);
    if (it == values.end()) {
        ADD_FAILURE() << "no reference value " << name;
        return -1;
    }
    return std::strtol(it->second.c_str(), nullptr, 10);
}

TEST(QuasiNewtonCycle, WholeCycleIsReproducedToTheLastBit) {
    // A coupled, non-quadratic objective (e = x − (80, 120, 90, 110, 30)):
    // f = e1² + 0.5·e2² + 0.002·(e1·e2)² / 100 + e3⁴ / 1000 + 2·e4² + 0.3·e1·e4 + 0.0001·e5², started at 100
    // in the calibration box. The first step clamps the feed-efficiency parameter, later line searches
    // reject steps, and every iteration updates the factors. The expected end point, counts and factors
    // come from tests/calibration/reference_quasi_newton.py, which does the cycle's steps one by one on
    // Python doubles in the minimiser's order of operations; it holds this objective, start and box too.
    FunctionObjective f([](const Vec& x) {
        const double e1 = x[1] - 80.0, e2 = x[2] - 120.0, e3 = x[3] - 90.0, e4 = x[4] - 110.0,
                     e5 = x[5] - 30.0;
        const double q = e1 * e2;
        return e1 * e1 + 0.5 * (e2 * e2) + 0.002 * (q * q) / 100.0 + (e3 * e3) * (e3 * e3) / 1000.0 +
               2.0 * (e4 * e4) + 0.3 * (e1 * e4) + 0.0001 * (e5 * e5);
    });
    const auto expected = readCycleReference();
    ASSERT_FALSE(expected.empty()) << "tests/data/calibration/quasi_newton_reference.txt could not be read";
    CalibrationState cal;
    setBox(cal);
    cal.CalibrationParams = {0, 100, 100, 100, 100, 100};
    ASSERT_EQ(QuasiNewtonCycle(cal, f), CycleEnd::Completed);
    EXPECT_EQ(cal.EvaluationCount, referenceCount(expected, "evaluations"));
    EXPECT_EQ(static_cast<long>(f.points.size()), referenceCount(expected, "objective_calls"));
    EXPECT_EQ(cal.IterationCount, referenceCount(expected, "iterations"));
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(cal.CalibrationParams[i], referenceDouble(expected, "x" + std::to_string(i))) << i;
    EXPECT_EQ(cal.Fmin, referenceDouble(expected, "fmin"));
    for (int p = 1; p <= 15; ++p)
        EXPECT_EQ(cal.HessianFactors[p], referenceDouble(expected, "factor" + std::to_string(p))) << p;
}

TEST(QuasiNewtonCycle, FailedLineSearchEvaluationStopsTheFit) {
    // The seventh evaluation (the first of the line search) fails: "error 1", the flag is cleared and
    // that evaluation is not counted.
    FunctionObjective f([](const Vec& x) { return x[1] * x[1]; });
    f.failFrom = 6;
    CalibrationState cal;
    setBox(cal);
    cal.CalibrationParams = {0, 100, 100, 100, 100, 100};
    EXPECT_EQ(QuasiNewtonCycle(cal, f), CycleEnd::FitStopped);
    EXPECT_EQ(f.messages, std::vector<std::string>{"error 1"});
    EXPECT_FALSE(f.failed);
    EXPECT_EQ(cal.EvaluationCount, 6);

    // A failure inside the gradient is carried to the line search, which stops the fit the same way.
    FunctionObjective g([](const Vec& x) { return x[1] * x[1]; });
    g.failFrom = 3;
    CalibrationState cal2;
    setBox(cal2);
    cal2.CalibrationParams = {0, 100, 100, 100, 100, 100};
    EXPECT_EQ(QuasiNewtonCycle(cal2, g), CycleEnd::FitStopped);
    EXPECT_EQ(g.points.size(), 7u);
    EXPECT_EQ(g.messages.size(), 1u);
}

}  // namespace
}  // namespace ruvezuv
