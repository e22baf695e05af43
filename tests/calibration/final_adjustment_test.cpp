#include "calibration/final_adjustment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/demo_flock.h"
#include "model/simulation.h"

namespace ruvezuv {
namespace {

struct QuietSink : MessageSink {
    void showMessage(const std::string& text) override { messages.push_back(text); }
    std::vector<std::string> messages;
};

// The parameters the adjustment may change.
struct Params {
    double maleL, femaleL;
    Arr<double, 3> fec;
    static Params Of(const ModelState& m) {
        return {m.GrowthCurve[1][2], m.GrowthCurve[2][2], m.FeedEfficiencyCorrection};
    }
    bool operator==(const Params& o) const {
        return maleL == o.maleL && femaleL == o.femaleL && fec == o.fec;
    }
};

// The demonstration flock of one sex run to its target weight, as the final stage leaves it; the
// flock figures are then set relative to that run's outcome (age A, feed:gain F).
struct AdjustSetUp {
    ModelState m;
    CalibrationState cal;
    QuietSink sink;
    double A = 0;
    double F = 0;

    static void Prepare(ModelState& m, Sex sex) {
        SetUpDemonstrationFlock(m);
        m.FeedEfficiencyCorrection = {0.01, 0.05, 0.07};
        m.ResultSex = sex;
        m.RunSex = sex;
    }
    explicit AdjustSetUp(Sex sex, double targetGrams = 2500) {
        Prepare(m, sex);
        m.TargetKind = 1;
        m.TargetValue = targetGrams;
        EXPECT_EQ(RunSimulation(m, sink), RunEnd::Reached);
        EXPECT_EQ(m.RunFailed, 0);
        A = m.FinalAge;
        F = m.FeedToGain;
    }
    void flock(double dAge, double dFG) {
        cal.FlockAge = A - dAge;
        cal.FlockFeedToGain = F - dFG;
    }
};

TEST(FinalAdjustment, RunWithinBothThresholdsReturnsAtOnce) {
    for (const Sex sex : {kMales, kMixed}) {
        AdjustSetUp s(sex);
        s.flock(0.2, -0.002);
        const Params before = Params::Of(s.m);
        EXPECT_EQ(FinalAdjustment(s.m, s.cal, s.sink), AdjustEnd::AlreadyWithin);
        EXPECT_EQ(s.cal.FinalAdjustmentPasses, 0);
        EXPECT_TRUE(Params::Of(s.m) == before);  // for a mixed flock the corrections stay as fitted too
        for (int sx = 1; sx <= 2; ++sx)
            for (int k = 0; k <= 3; ++k)
                EXPECT_EQ(s.cal.BestGrowthCurve[sx][k], s.m.GrowthCurve[sx][k]);
    }
}

TEST(FinalAdjustment, SmallLatenessMakesOnePassThatRaisesL) {
    // dAge = 0.3, dFG = 0.001: the first pass (s = −1) raises L of both sexes by 0.01 · 0.3 and leaves
    // the corrections alone; it stops there when the new misfits are |dFG| ≤ 0.002 and |dAge| ≤ 0.5.
    AdjustSetUp s(kMales);
    s.flock(0.3, 0.001);
    const Params before = Params::Of(s.m);
    std::vector<Params> afterPass;
    const AdjustEnd end = FinalAdjustment(
        s.m, s.cal, s.sink, [&](const ModelState& m, int) { afterPass.push_back(Params::Of(m)); });
    ASSERT_GE(afterPass.size(), 1u);
    EXPECT_NEAR(afterPass[0].maleL, before.maleL + 0.003, 1e-12);
    EXPECT_NEAR(afterPass[0].femaleL, before.femaleL + 0.003, 1e-12);
    EXPECT_EQ(afterPass[0].fec, before.fec);
    EXPECT_EQ(end, AdjustEnd::Converged);
    EXPECT_EQ(s.cal.FinalAdjustmentPasses, 1);
    EXPECT_LE(std::fabs(s.m.FinalAge - s.cal.FlockAge), 0.5);
    EXPECT_LE(std::fabs(s.m.FeedToGain - s.cal.FlockFeedToGain), 0.002);
    EXPECT_LT(s.m.FinalAge, s.A);  // a larger L grows the birds faster
}

TEST(FinalAdjustment, AgeMisfitAboveThreeDaysLeavesLAtItsEntryValue) {
    AdjustSetUp s(kMales);
    s.flock(4.0, 0.01);
    const Params before = Params::Of(s.m);
    std::vector<Params> afterPass;
    static_cast<void>(FinalAdjustment(s.m, s.cal, s.sink,
                                      [&](const ModelState& m, int) { afterPass.push_back(Params::Of(m)); }));
    ASSERT_GE(afterPass.size(), 1u);
    EXPECT_EQ(afterPass[0].maleL, before.maleL);
    EXPECT_EQ(afterPass[0].femaleL, before.femaleL);
    const double dFG = s.F - s.cal.FlockFeedToGain;
    EXPECT_DOUBLE_EQ(afterPass[0].fec[1], before.fec[1] - 0.2 * dFG);
    EXPECT_DOUBLE_EQ(afterPass[0].fec[2], before.fec[2] - 0.2 * dFG);
    EXPECT_EQ(afterPass[0].fec[0], before.fec[0]);  // a male flock never touches slot 0
}

TEST(FinalAdjustment, MixedFlockStartsBothSexesFromTheirMeanLessTheMisfit) {
    AdjustSetUp s(kMixed);
    s.flock(0.1, 0.01);
    const Params before = Params::Of(s.m);
    std::vector<Params> afterPass;
    static_cast<void>(FinalAdjustment(s.m, s.cal, s.sink,
                                      [&](const ModelState& m, int) { afterPass.push_back(Params::Of(m)); }));
    ASSERT_GE(afterPass.size(), 1u);
    const double dFG = s.F - s.cal.FlockFeedToGain;
    const double sum = before.fec[2] + before.fec[1];
    EXPECT_DOUBLE_EQ(afterPass[0].fec[0], sum);
    EXPECT_DOUBLE_EQ(afterPass[0].fec[1], sum * 0.5 - dFG - 0.2 * dFG);
    EXPECT_DOUBLE_EQ(afterPass[0].fec[2], sum * 0.5 - dFG - 0.2 * dFG);
    EXPECT_EQ(afterPass[0].maleL, before.maleL);  // |dAge| = 0.1 takes no L step
}

TEST(FinalAdjustment, UnconvergedEndRestoresTheParametersOfTheSmallestMisfit) {
    // The misfit |dAge| / 0.25 + |dFG| / 0.0025 of every run, the entry run included; the first of
    // equal misfits wins. Whatever way the loop fails to converge, the model ends on those parameters.
    const struct {
        Sex sex;
        double dAge, dFG;
    } cases[] = {
        {kMales, 4.0, 0.001},   // L restored every pass, no correction step: identical runs to the limit
        {kMales, 3.5, -0.05},   // the correction moves, the age stays out of reach
        {kMixed, -4.0, -0.01},  // the same for a mixed flock
        {kMales, -4.0, 0.05},   // lowering the correction slows the birds until a run runs out of days
    };
    for (const auto& c : cases) {
        AdjustSetUp s(c.sex);
        s.flock(c.dAge, c.dFG);
        std::vector<Params> params{Params::Of(s.m)};
        std::vector<double> misfits{std::fabs(s.A - s.cal.FlockAge) / 0.25 +
                                    std::fabs(s.F - s.cal.FlockFeedToGain) / 0.0025};
        const AdjustEnd end = FinalAdjustment(s.m, s.cal, s.sink, [&](const ModelState& m, int) {
            params.push_back(Params::Of(m));
            misfits.push_back(std::fabs(m.FinalAge - s.cal.FlockAge) / 0.25 +
                              std::fabs(m.FeedToGain - s.cal.FlockFeedToGain) / 0.0025);
        });
        ASSERT_TRUE(end == AdjustEnd::PassLimit || end == AdjustEnd::OutOfDays)
            << c.dAge << " ended " << static_cast<int>(end) << " after " << s.cal.FinalAdjustmentPasses;
        if (end == AdjustEnd::PassLimit) {
            EXPECT_EQ(s.cal.FinalAdjustmentPasses, kFinalAdjustmentPassLimit);
        }
        // A run that ran out of days has no feed:gain of its own and is never a candidate.
        const std::size_t candidates = end == AdjustEnd::OutOfDays ? misfits.size() - 1 : misfits.size();
        std::size_t best = 0;
        for (std::size_t i = 1; i < candidates; ++i)
            if (misfits[i] < misfits[best])
                best = i;
        EXPECT_TRUE(Params::Of(s.m) == params[best]) << c.dAge << " best pass " << best;
    }
}

TEST(FinalAdjustment, RunOutOfDaysRestoresAtOnce) {
    // A target the flock reaches late; a flock age 2.9 days later asks for a smaller L, and the slower
    // birds no longer reach the target by day 71.
    ModelState probe;
    AdjustSetUp::Prepare(probe, kMales);
    probe.TargetKind = 3;
    probe.TargetValue = 70;
    QuietSink sink;
    static_cast<void>(RunSimulation(probe, sink));
    AdjustSetUp s(kMales, probe.BodyWeight[1][69]);
    ASSERT_LT(s.A, 70);
    s.flock(-2.9, 0.0);
    const Params before = Params::Of(s.m);
    EXPECT_EQ(FinalAdjustment(s.m, s.cal, s.sink), AdjustEnd::OutOfDays);
    EXPECT_TRUE(Params::Of(s.m) == before);
}

TEST(FinalAdjustment, FailedRunRestoresAndClearsTheFlag) {
    // A feed:gain target 500 below the run's raises the corrections by 100: maintenance 101 times over
    // drives the intake above 6 kg a day and the run fails.
    AdjustSetUp s(kMales);
    s.flock(0.0, -500.0);
    const Params before = Params::Of(s.m);
    EXPECT_EQ(FinalAdjustment(s.m, s.cal, s.sink), AdjustEnd::RunFailed);
    EXPECT_EQ(s.m.RunFailed, 0);
    EXPECT_TRUE(Params::Of(s.m) == before);
    EXPECT_EQ(s.cal.FinalAdjustmentPasses, 1);
}

TEST(AdjustmentMisfit, AgeInQuarterDaysPlusFeedToGainInQuarterHundredths) {
    EXPECT_DOUBLE_EQ(AdjustmentMisfit(0.5, -0.005), 4.0);
    EXPECT_DOUBLE_EQ(AdjustmentMisfit(-0.25, 0), 1.0);
}

}  // namespace
}  // namespace ruvezuv

namespace ruvezuv {
namespace {

TEST(FinalAdjustment, EveryPassFollowsTheStepRulesFromTheRunBeforeIt) {
    // The parameters of each pass re-derived from the outcome of the run before it: s = +1 when the
    // last two runs' ages differ by more than the age misfit still left, else −1; L of both sexes
    // − s · dAge · 0.01 when |dAge| > 0.2, back to its entry value when |dAge| > 3; both corrections
    // − 0.2 · dFG when |dFG| > 0.002; a mixed flock first starts both corrections from their mean less
    // the misfit. Flocks chosen so that the loop makes several passes and the sign flips.
    const struct {
        Sex sex;
        double dAge, dFG;
    } cases[] = {
        {kMales, 1.5, 0.01},
        {kMales, -2.0, -0.006},
        {kMixed, 1.2, 0.008},
        {kFemales, 2.5, -0.004},
    };
    int totalFlips = 0;
    for (const auto& c : cases) {
        AdjustSetUp s(c.sex);
        s.flock(c.dAge, c.dFG);
        const Params entry = Params::Of(s.m);
        std::vector<Params> used;
        std::vector<double> ages, fcrs;
        static_cast<void>(FinalAdjustment(s.m, s.cal, s.sink, [&](const ModelState& m, int) {
            used.push_back(Params::Of(m));
            ages.push_back(m.FinalAge);
            fcrs.push_back(m.FeedToGain);
        }));
        ASSERT_GE(used.size(), 2u) << c.sex << " " << c.dAge;

        Params expect = entry;
        double dAge = s.A - s.cal.FlockAge;
        double dFG = s.F - s.cal.FlockFeedToGain;
        if (c.sex == kMixed) {
            expect.fec[0] = entry.fec[2] + entry.fec[1];
            expect.fec[1] = expect.fec[0] * 0.5 - dFG;
            expect.fec[2] = expect.fec[0] * 0.5 - dFG;
        }
        double previousAge = 0, lastAge = 0;
        int flips = 0;
        for (std::size_t pass = 0; pass < used.size(); ++pass) {
            const double sign = std::fabs(previousAge - lastAge) > std::fabs(dAge) ? 1.0 : -1.0;
            flips += sign > 0 ? 1 : 0;
            if (std::fabs(dAge) > 0.2) {
                expect.maleL = expect.maleL - sign * dAge * 0.01;
                expect.femaleL = expect.femaleL - sign * dAge * 0.01;
            }
            if (std::fabs(dAge) > 3) {
                expect.maleL = entry.maleL;
                expect.femaleL = entry.femaleL;
            }
            if (std::fabs(dFG) > 0.002) {
                expect.fec[1] = expect.fec[1] - 0.2 * dFG;
                expect.fec[2] = expect.fec[2] - 0.2 * dFG;
            }
            EXPECT_TRUE(used[pass] == expect) << c.sex << " " << c.dAge << " pass " << pass + 1;
            previousAge = lastAge;
            lastAge = ages[pass];
            dAge = ages[pass] - s.cal.FlockAge;
            dFG = fcrs[pass] - s.cal.FlockFeedToGain;
        }
        totalFlips += flips;
    }
    EXPECT_GT(totalFlips, 0);  // the cases reach the passes where the L step turns round
}

}  // namespace
}  // namespace ruvezuv
