#include "optim/nelder_mead.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace ruvezuv {
namespace {

// A run of the minimiser with every argument and everything it did recorded.
struct MinimiseRun {
    std::int16_t n = 0;
    MinimiseVector start{};
    MinimiseVector step{};
    double reqmin = 1e-12;
    std::int16_t konvge = 10;
    std::int32_t kcount = 10000;

    MinimiseVector xmin{};
    double ynewlo = 0;
    std::int32_t icount = 0;
    std::int16_t numres = 0;
    std::int16_t ifault = 0;

    std::vector<std::vector<double>> points;  // every evaluated point, slots 1..n
    std::vector<std::int32_t> progress;       // every count reported to the hook

    template <class F>
    void minimise(F fn) {
        MinimiseObjective objective = [&](std::int16_t count, const MinimiseVector& x) {
            EXPECT_EQ(count, n);
            points.emplace_back(x.begin() + 1, x.begin() + 1 + count);
            return fn(x);
        };
        MinimiseProgress hook = [&](std::int32_t count) { progress.push_back(count); };
        Minimise(n, start, xmin, ynewlo, reqmin, step, konvge, kcount, icount, numres, ifault, objective,
                 hook);
    }
};

std::vector<std::vector<double>> onePoints(std::initializer_list<double> xs) {
    std::vector<std::vector<double>> out;
    for (double x : xs)
        out.push_back({x});
    return out;
}

TEST(Minimise, RefusesInvalidInputWithoutEvaluatingOrWriting) {
    struct Case {
        std::int16_t n;
        double reqmin;
        std::int16_t konvge;
    };
    const Case cases[] = {{0, 1e-6, 1}, {21, 1e-6, 1}, {-1, 1e-6, 1},
                          {2, 0.0, 1},  {2, -1e-6, 1}, {2, 1e-6, 0}};
    for (const Case& c : cases) {
        MinimiseRun run;
        run.n = c.n;
        run.reqmin = c.reqmin;
        run.konvge = c.konvge;
        run.xmin[1] = 7.5;
        run.ynewlo = -3.25;
        run.icount = 99;
        run.numres = 4;
        run.minimise([](const MinimiseVector&) { return 0.0; });
        EXPECT_EQ(run.ifault, kMinimiseInvalidInput) << c.n;
        EXPECT_TRUE(run.points.empty());
        EXPECT_TRUE(run.progress.empty());
        EXPECT_EQ(run.xmin[1], 7.5);
        EXPECT_EQ(run.ynewlo, -3.25);
        EXPECT_EQ(run.icount, 99);
        EXPECT_EQ(run.numres, 4);
    }
}

TEST(Minimise, TwentyParametersAreAccepted) {
    MinimiseRun run;
    run.n = 20;
    for (int i = 1; i <= 20; ++i)
        run.step[i] = 0.01;
    run.kcount = 50;
    run.konvge = 1;
    run.minimise([](const MinimiseVector& x) {
        double s = 0;
        for (int i = 1; i <= 20; ++i)
            s += (x[i] - 1.0) * (x[i] - 1.0);
        return s;
    });
    EXPECT_NE(run.ifault, kMinimiseInvalidInput);
    EXPECT_GE(run.icount, 21);
}

TEST(Minimise, BuildsTheFirstSimplexWithEdgesOfHundredSteps) {
    MinimiseRun run;
    run.n = 2;
    run.start[1] = 1.0;
    run.start[2] = 2.0;
    run.step[1] = 0.25;
    run.step[2] = 0.5;
    run.kcount = 1;
    run.konvge = 1;
    run.minimise([](const MinimiseVector& x) { return x[1] * x[1] + x[2] * x[2]; });
    ASSERT_GE(run.points.size(), 3u);
    EXPECT_EQ(run.points[0], (std::vector<double>{1.0, 2.0}));
    EXPECT_EQ(run.points[1], (std::vector<double>{26.0, 2.0}));
    EXPECT_EQ(run.points[2], (std::vector<double>{1.0, 52.0}));
    // The start point is handed back as it came in.
    EXPECT_EQ(run.start[1], 1.0);
    EXPECT_EQ(run.start[2], 2.0);
    // The hook saw the n + 1 evaluations of the simplex first.
    ASSERT_FALSE(run.progress.empty());
    EXPECT_EQ(run.progress[0], 3);
}

// A constant function: every vertex ties. Worked by hand for n = 1, start 0, step 1: vertices 100 (1)
// and 0 (2); best is vertex 1 and worst is vertex 1 (first of equals); the reflection -100 is no better
// than any vertex (l = 0), so the contraction point (0 + 100) / 2 = 50 replaces vertex 1, and so on.
// The convergence check finds zero variance at its first run, after konvge iterations.
TEST(Minimise, TiesFollowTheFirstIndexAndKonvgeSetsTheFirstCheck) {
    struct Case {
        std::int16_t konvge;
        std::vector<std::vector<double>> points;
        double xmin;
        std::vector<std::int32_t> progress;
    };
    const Case cases[] = {
        {1, onePoints({0, 100, -100, 50, 51, 49}), 50.0, {2}},
        {2, onePoints({0, 100, -100, 50, -50, 25, 26, 24}), 25.0, {2, 4}},
    };
    for (const Case& c : cases) {
        MinimiseRun run;
        run.n = 1;
        run.step[1] = 1.0;
        run.konvge = c.konvge;
        run.minimise([](const MinimiseVector&) { return 0.0; });
        EXPECT_EQ(run.ifault, kMinimiseOk);
        EXPECT_EQ(run.points, c.points) << "konvge " << c.konvge;
        EXPECT_EQ(run.xmin[1], c.xmin);
        EXPECT_EQ(run.ynewlo, 0.0);
        EXPECT_EQ(run.icount, static_cast<std::int32_t>(c.points.size()));
        EXPECT_EQ(run.numres, 0);
        EXPECT_EQ(run.progress, c.progress);
    }
}

// The same walk with a narrow dip at 51 (value -1 on the open interval 50.5..51.5). The closing
// probe 50 + 1 = 51 finds it: the test stops there, one restart follows from 51 with the edge
// step(1) = 1 (not 100). Worked by hand from there: vertices 52 (0) and 51 (-1); reflection
// 51 + (51 - 52) = 50 (0, l = 0); contraction 51.5 (0) replaces vertex 1; the check finds variance 0.5.
// Next pass: reflection 50.5 (0), contraction 51.25 (-1) replaces vertex 1; the check finds variance 0;
// best is vertex 2 = 51; probes 52 and 50 find nothing lower.
TEST(Minimise, AClosingProbeThatFindsLowerRestartsWithStepEdges) {
    MinimiseRun run;
    run.n = 1;
    run.step[1] = 1.0;
    run.konvge = 1;
    run.minimise([](const MinimiseVector& x) { return (x[1] > 50.5 && x[1] < 51.5) ? -1.0 : 0.0; });
    EXPECT_EQ(run.points, onePoints({0, 100, -100, 50, 51, 51, 52, 50, 51.5, 50.5, 51.25, 52, 50}));
    EXPECT_EQ(run.numres, 1);
    EXPECT_EQ(run.ifault, kMinimiseOk);
    EXPECT_EQ(run.xmin[1], 51.0);
    EXPECT_EQ(run.ynewlo, -1.0);
    EXPECT_EQ(run.icount, 13);
    EXPECT_EQ(run.start[1], 51.0);  // the restart point replaced the start
    EXPECT_EQ(run.progress, (std::vector<std::int32_t>{2, 7, 9}));
}

// The closing probes move the parameter literally: += d, -= 2d, += d. With x = 0.1 and d = 0.7 the
// last step does not bring x back to 0.1 exactly in doubles; the test computes the same three steps.
TEST(Minimise, ClosingProbesStepLiterally) {
    MinimiseRun run;
    run.n = 1;
    run.start[1] = 0.1;
    run.step[1] = 0.7;
    run.konvge = 1;
    run.minimise([](const MinimiseVector&) { return 5.0; });
    ASSERT_EQ(run.points.size(), 6u);
    const double x = run.points[3][0];  // the contraction point, kept as the best
    double up = x;
    up += 0.7;
    double down = up;
    down -= 2.0 * 0.7;
    double back = down;
    back += 0.7;
    EXPECT_EQ(run.points[4][0], up);
    EXPECT_EQ(run.points[5][0], down);
    EXPECT_EQ(run.xmin[1], back);
}

// Budget 1 for n = 2: the whole simplex is built (3 evaluations) and the inner loop runs konvge = 3
// passes before the check finds the budget spent. The result is the best vertex, which on a bowl is
// the lowest value evaluated.
TEST(Minimise, ABudgetBelowTheSimplexSizeStillRunsToTheNextCheck) {
    MinimiseRun run;
    run.n = 2;
    run.start[1] = 3.0;
    run.start[2] = -4.0;
    run.step[1] = 0.01;
    run.step[2] = 0.01;
    run.kcount = 1;
    run.konvge = 3;
    run.minimise([](const MinimiseVector& x) { return x[1] * x[1] + 2.0 * x[2] * x[2]; });
    EXPECT_EQ(run.ifault, kMinimiseBudgetExceeded);
    EXPECT_EQ(run.progress.size(), 3u);
    EXPECT_EQ(run.icount, static_cast<std::int32_t>(run.points.size()));
    EXPECT_GE(run.icount, 3 + 3);
    double lowest = 1e300;
    for (const auto& p : run.points)
        lowest = std::min(lowest, p[0] * p[0] + 2.0 * p[1] * p[1]);
    EXPECT_EQ(run.ynewlo, lowest);
    EXPECT_EQ(run.xmin[1] * run.xmin[1] + 2.0 * run.xmin[2] * run.xmin[2], lowest);
}

// A shrink is followed by a budget test. Values chosen so the first pass shrinks (worked by hand):
// vertices 100 (value 1) and 0 (value 0); reflection -100 (value 2, l = 0); contraction 50 (value 3)
// is worse than the worst, so both vertices move halfway to 0: 50 and 0, re-evaluated. icount is then
// 2 + 1 + 1 + 2 = 6 > 5, and the run ends without reaching a convergence check.
TEST(Minimise, TheBudgetIsTestedAfterAShrink) {
    MinimiseRun run;
    run.n = 1;
    run.step[1] = 1.0;
    run.kcount = 5;
    run.konvge = 100;
    run.minimise([](const MinimiseVector& x) {
        if (x[1] == 0.0)
            return 0.0;
        if (x[1] == 100.0)
            return 1.0;
        if (x[1] == -100.0)
            return 2.0;
        if (x[1] == 50.0)
            return 3.0;
        return 10.0;
    });
    EXPECT_EQ(run.points, onePoints({0, 100, -100, 50, 50, 0}));
    EXPECT_EQ(run.ifault, kMinimiseBudgetExceeded);
    EXPECT_EQ(run.icount, 6);
    EXPECT_EQ(run.xmin[1], 0.0);
    EXPECT_EQ(run.ynewlo, 0.0);
    EXPECT_EQ(run.progress, (std::vector<std::int32_t>{2}));
}

// Closing-test property checked independently: after ifault 0 no probe of one step on either side
// of the result gives a lower value.
void expectNoLowerProbe(const MinimiseRun& run, double (*f)(double, double)) {
    for (int i = 1; i <= 2; ++i) {
        for (double sign : {1.0, -1.0}) {
            double x[3] = {0, run.xmin[1], run.xmin[2]};
            x[i] += sign * run.step[i];
            EXPECT_GE(f(x[1], x[2]), run.ynewlo);
        }
    }
}

double bowl(double a, double b) {
    return (a - 1.0) * (a - 1.0) + 4.0 * (b + 2.0) * (b + 2.0);
}

double rosenbrock(double a, double b) {
    return 100.0 * (b - a * a) * (b - a * a) + (1.0 - a) * (1.0 - a);
}

TEST(Minimise, FindsTheMinimumOfAQuadraticBowl) {
    MinimiseRun run;
    run.n = 2;
    run.step[1] = 0.001;
    run.step[2] = 0.001;
    run.minimise([](const MinimiseVector& x) { return bowl(x[1], x[2]); });
    EXPECT_EQ(run.ifault, kMinimiseOk);
    EXPECT_NEAR(run.xmin[1], 1.0, 2e-3);
    EXPECT_NEAR(run.xmin[2], -2.0, 2e-3);
    // xmin is left where the closing probes put it back (x + d - 2d + d), within rounding of the vertex.
    EXPECT_NEAR(run.ynewlo, bowl(run.xmin[1], run.xmin[2]), 1e-12);
    EXPECT_EQ(run.icount, static_cast<std::int32_t>(run.points.size()));
    expectNoLowerProbe(run, bowl);
}

TEST(Minimise, FindsTheMinimumOfRosenbrocksValley) {
    MinimiseRun run;
    run.n = 2;
    run.start[1] = -1.2;
    run.start[2] = 1.0;
    run.step[1] = 0.001;
    run.step[2] = 0.001;
    run.reqmin = 1e-14;
    run.kcount = 50000;
    run.minimise([](const MinimiseVector& x) { return rosenbrock(x[1], x[2]); });
    EXPECT_EQ(run.ifault, kMinimiseOk);
    EXPECT_NEAR(run.xmin[1], 1.0, 1e-2);
    EXPECT_NEAR(run.xmin[2], 1.0, 2e-2);
    EXPECT_LT(run.ynewlo, 1e-4);
    EXPECT_LE(run.icount, run.kcount + 2 * run.konvge + 4);
    expectNoLowerProbe(run, rosenbrock);
}

// The exact path, checked against an independent re-implementation of the same steps in Python
// (tests/optim/reference_simplex.py, doubles in the same order of operations); its printed results are
// pasted here. Any change to a coefficient, a tie rule or a branch moves these bits.
TEST(Minimise, FollowsTheReferencePathToTheBit) {
    {
        MinimiseRun run;
        run.n = 2;
        run.start[1] = -1.2;
        run.start[2] = 1.0;
        run.step[1] = 0.001;
        run.step[2] = 0.001;
        run.reqmin = 1e-14;
        run.kcount = 50000;
        run.minimise([](const MinimiseVector& x) { return rosenbrock(x[1], x[2]); });
        EXPECT_EQ(run.xmin[1], 1.0000614144118976);
        EXPECT_EQ(run.xmin[2], 1.0001393705219057);
        EXPECT_EQ(run.ynewlo, 3.112203088491895e-08);
        EXPECT_EQ(run.icount, 168);
        EXPECT_EQ(run.numres, 0);
        EXPECT_EQ(run.ifault, kMinimiseOk);
    }
    {
        // (x1 - 1)^2 + 2 (x2 + 0.5)^2 + 3 (x3 - x1)^2 + x1 x2 from 0, steps 0.01, 0.02, 0.03.
        MinimiseRun run;
        run.n = 3;
        run.step[1] = 0.01;
        run.step[2] = 0.02;
        run.step[3] = 0.03;
        run.reqmin = 1e-10;
        run.konvge = 5;
        run.kcount = 3000;
        run.minimise([](const MinimiseVector& x) {
            return (x[1] - 1.0) * (x[1] - 1.0) + 2.0 * (x[2] + 0.5) * (x[2] + 0.5) +
                   (x[3] - x[1]) * (x[3] - x[1]) * 3.0 + x[1] * x[2];
        });
        EXPECT_EQ(run.xmin[1], 1.4292705533348435);
        EXPECT_EQ(run.xmin[2], -0.858563930431089);
        EXPECT_EQ(run.xmin[3], 1.428381699155966);
        EXPECT_EQ(run.ynewlo, -0.7857083813625424);
        EXPECT_EQ(run.icount, 85);
        EXPECT_EQ(run.ifault, kMinimiseOk);
    }
}

// Restarts and a budget exit, checked against a second re-implementation of the method written apart
// from the one above (a plain python3 transcription of the steps: simplex with edges 100 * step, then
// step after a restart; reflection 1, expansion 2, contractions 0.5, shrink toward the best vertex;
// strict tie rules; variance test every konvge passes; budget tested at that test and after a shrink;
// closing probes x += d, x -= 2d, x += d). Its printed results are pasted here.
// The staircase f(x) = sum of floor(|x_i - 0.37 i| * 4) + 0.001 x_i^2 has flat steps on which the
// simplex stalls, so the closing probes keep finding a lower step and restart the search.
TEST(Minimise, RestartsFollowASecondIndependentEvaluationToTheBit) {
    const auto staircase = [](std::int16_t n) {
        return [n](const MinimiseVector& x) {
            double s = 0.0;
            for (int i = 1; i <= n; ++i)
                s += std::floor(std::fabs(x[i] - 0.37 * i) * 4.0) + 0.001 * x[i] * x[i];
            return s;
        };
    };
    struct Case {
        std::int16_t n;
        double start;
        double step;
        double reqmin;
        std::int16_t konvge;
        std::vector<double> xmin;
        double ynewlo;
        std::int32_t icount;
        std::int16_t numres;
    };
    const Case cases[] = {
        {2, 3.0, 0.01, 1e-4, 5, {0.12120361328125015, 0.49239990234374986}, 0.00025714797970056524, 94, 4},
        {3,
         -2.0,
         0.002,
         1e-3,
         2,
         {0.12138151577503811, 0.0004857681755882186, 0.8600152606310079},
         2.000754359956861,
         1225,
         113},
    };
    for (const Case& c : cases) {
        MinimiseRun run;
        run.n = c.n;
        for (int i = 1; i <= c.n; ++i) {
            run.start[i] = c.start;
            run.step[i] = c.step;
        }
        run.reqmin = c.reqmin;
        run.konvge = c.konvge;
        run.kcount = 3000;
        run.minimise(staircase(c.n));
        EXPECT_EQ(run.ifault, kMinimiseOk) << c.n;
        EXPECT_EQ(run.numres, c.numres) << c.n;
        EXPECT_EQ(run.icount, c.icount) << c.n;
        EXPECT_EQ(run.icount, static_cast<std::int32_t>(run.points.size())) << c.n;
        EXPECT_EQ(run.ynewlo, c.ynewlo) << c.n;
        for (int i = 1; i <= c.n; ++i)
            EXPECT_EQ(run.xmin[i], c.xmin[static_cast<std::size_t>(i - 1)]) << c.n << " " << i;
    }
    // Rosenbrock from (-1.2, -1.2) with steps 0.5 and a budget of 40, konvge 3: the budget is found
    // spent at a variance test with 43 evaluations made.
    MinimiseRun run;
    run.n = 2;
    run.start[1] = -1.2;
    run.start[2] = -1.2;
    run.step[1] = 0.5;
    run.step[2] = 0.5;
    run.reqmin = 1e-12;
    run.konvge = 3;
    run.kcount = 40;
    run.minimise([](const MinimiseVector& x) { return rosenbrock(x[1], x[2]); });
    EXPECT_EQ(run.ifault, kMinimiseBudgetExceeded);
    EXPECT_EQ(run.icount, 43);
    EXPECT_EQ(run.numres, 0);
    EXPECT_EQ(run.ynewlo, 1.7928876702378427);
    EXPECT_EQ(run.xmin[1], 2.3216517746448515);
    EXPECT_EQ(run.xmin[2], 5.411543521285056);
}

}  // namespace
}  // namespace ruvezuv
