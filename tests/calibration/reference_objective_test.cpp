#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "calibration/breed_average.h"
#include "calibration/objective.h"
#include "calibration/reference_curve.h"
#include "model/demo_flock.h"
#include "model/simulation.h"

namespace ruvezuv {
namespace {

struct RecordingSink : MessageSink {
    void showMessage(const std::string& text) override { messages.push_back(text); }
    std::vector<std::string> messages;
};

TEST(SplitFeedToGain, WorkedExampleForEachFlockSex) {
    // w = 2.5 kg: r = 1.000245 + 0.028721086·2.5 − 0.003526308·6.25 = 1.05000829, so the females' factor
    // is (r + 1) / 2 = 1.025004145 and the males' 2 − that = 0.974995855. With target weights
    // 2500 / 2700 / 2300 g and F = 1.6 the other targets follow from "mixed feed = male + female feed":
    // mixed flock: G1 = F·0.974995855, G2 = (2·F·2500 − 2700·G1) / 2300; male flock: G0 = F / 0.974995855,
    // G2 = (2·G0·2500 − 2700·F) / 2300; female flock: G0 = F / 1.025004145, G1 = (2·G0·2500 − 2300·F) / 2700.
    // Values from python3 evaluating these formulas in double precision.
    const struct {
        Sex flock;
        double g0, g1, g2;
    } cases[] = {
        {kMixed, 1.6, 1.559993368, 1.646964307130435},
        {kMales, 1.6410326175181535, 1.6, 1.689201342430769},
        {kFemales, 1.5609692973485487, 1.5277209210158311, 1.6},
    };
    for (const auto& c : cases) {
        ModelState m;
        CalibrationState cal;
        m.ResultSex = c.flock;
        TargetWeight(m, kMixed) = 2500;
        TargetWeight(m, kMales) = 2700;
        TargetWeight(m, kFemales) = 2300;
        Arr<double, 3> factor{};
        SplitFeedToGain(m, cal, factor, 1.6);
        EXPECT_EQ(factor[0], 1.0);
        EXPECT_NEAR(factor[2], 1.025004145, 1e-15);
        EXPECT_NEAR(factor[1], 0.974995855, 1e-15);
        EXPECT_NEAR(cal.TargetFeedToGain[0], c.g0, 1e-14) << c.flock;
        EXPECT_NEAR(cal.TargetFeedToGain[1], c.g1, 1e-14) << c.flock;
        EXPECT_NEAR(cal.TargetFeedToGain[2], c.g2, 1e-14) << c.flock;
        // The balance itself: twice the mixed feed equals one male's and one female's.
        const auto& g = cal.TargetFeedToGain;
        EXPECT_NEAR(2 * g[0] * 2500, 2700 * g[1] + 2300 * g[2], 1e-9);
    }
}

TEST(SetReferenceGrowth, MeansOfTheBreedLinesPerSex) {
    ModelState m;
    SetUpDemonstrationFlock(m);
    m.MaleBreed = 2;  // "Cobb 500": males 39.0665 0.8859 5.3056 0.0614, females 36.5713 0.8556 5.2293 0.0675
    m.FemaleBreed = 1;  // "Ross AP95": males 37.798 0.88 5.372 0.063, females 39.333 0.871 5.083 0.067
    CalibrationState cal;
    ASSERT_TRUE(SetReferenceGrowth(m, cal));
    const double expected[] = {0,
                               (37.798 + 39.0665) * 0.5,
                               (0.88 + 0.8859) * 0.5,
                               (5.372 + 5.3056) * 0.5,
                               (0.063 + 0.0614) * 0.5,
                               (39.333 + 36.5713) * 0.5,
                               (0.871 + 0.8556) * 0.5,
                               (5.083 + 5.2293) * 0.5,
                               (0.067 + 0.0675) * 0.5};
    for (int i = 1; i <= 8; ++i)
        EXPECT_DOUBLE_EQ(cal.ReferenceGrowth[i], expected[i]) << i;

    // An empty female row gives the built-in female reference; an empty male row keeps the old values.
    m.FemaleBreed = 20;
    m.MaleBreed = 21;
    cal.ReferenceGrowth[1] = 7;
    EXPECT_FALSE(SetReferenceGrowth(m, cal));
    EXPECT_EQ(cal.ReferenceGrowth[1], 7);
    const double female[] = {42.2, 0.823964, 4.854755, 0.073568};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(cal.ReferenceGrowth[5 + i], female[i]);
}

TEST(findgomp, BreedAverageOfBothSexes) {
    ModelState m;
    SetUpDemonstrationFlock(m);
    m.MaleBreed = 3;    // "Cobb 700"
    m.FemaleBreed = 5;  // "Hubbard Classic"
    findgomp(m);
    EXPECT_DOUBLE_EQ(m.GrowthCurve[1][0], (36.126 + 45.6169) * 0.5);
    EXPECT_DOUBLE_EQ(m.GrowthCurve[1][3], (0.07 + 0.0519) * 0.5);
    EXPECT_DOUBLE_EQ(m.GrowthCurve[2][1], (0.842 + 0.8758) * 0.5);
    EXPECT_DOUBLE_EQ(m.GrowthCurve[2][2], (5.065 + 5.165) * 0.5);
}

// A demonstration flock with the calibration inputs of a flock of the given sex.
struct ReferenceSetUp {
    ModelState m;
    CalibrationState cal;
    RecordingSink sink;

    ReferenceSetUp(Sex flock, double weightGrams, double age) {
        SetUpDemonstrationFlock(m);
        m.ResultSex = flock;
        m.RunSex = kMixed;
        cal.CalibrationTargetWeight = weightGrams;
        cal.FlockAge = age;
        SetReferenceGrowth(m, cal);
    }
};

double Interpolate(const Arr<double, kDays>& curve, double age) {
    const int b = static_cast<int>(std::floor(age));
    return curve[b] + (curve[b + 1] - curve[b]) * (age - b);
}

TEST(BuildReferenceCurve, ScalesTheGainsToTheFlockWeightAtTheFlockAge) {
    for (const Sex flock : {kMixed, kMales, kFemales}) {
        ReferenceSetUp s(flock, 2500, 35.25);
        ASSERT_EQ(BuildReferenceCurve(s.m, s.cal, s.sink, 2500, 1.6), ReferenceEnd::Done);
        // The run's own curve, unscaled, is still in BodyWeight; the reference has its gains scaled by
        // one ratio and passes through the flock weight at the flock age.
        const double ratio = 2500 / Interpolate(s.m.BodyWeight[flock], 35.25);
        for (int sex = 0; sex <= 2; ++sex) {
            EXPECT_EQ(s.cal.ReferenceCurve[sex][0], s.m.BodyWeight[sex][0]);
            for (int d = 1; d <= 70; ++d) {
                const double gain = s.m.BodyWeight[sex][d] - s.m.BodyWeight[sex][d - 1];
                EXPECT_NEAR(s.cal.ReferenceCurve[sex][d] - s.cal.ReferenceCurve[sex][d - 1], ratio * gain,
                            1e-9 * s.cal.ReferenceCurve[sex][d])
                    << sex << " " << d;
            }
        }
        // Day 0 is not scaled, so the scaled curve misses the flock weight a little; the targets are the
        // scaled curve at the flock age, all multiplied by the one factor that gives the flock sex its
        // typed weight.
        const double m = 2500 / Interpolate(s.cal.ReferenceCurve[flock], 35.25);
        EXPECT_NEAR(TargetWeight(s.m, flock), 2500, 1e-9);
        for (int sex = 0; sex <= 2; ++sex) {
            if (flock == kMales && sex == kFemales)
                continue;
            EXPECT_NEAR(TargetWeight(s.m, sex), Interpolate(s.cal.ReferenceCurve[sex], 35.25) * m, 1e-9)
                << sex;
        }
        EXPECT_NEAR(s.cal.TargetFeedToGain[flock], 1.6, 1e-15);
        EXPECT_TRUE(s.sink.messages.empty());
        EXPECT_EQ(s.m.GrowthCurve[1][2], s.cal.ReferenceGrowth[3]);
        EXPECT_EQ(s.m.FeedEfficiencyCorrection[1], 0.1);
        EXPECT_EQ(s.m.FeedEfficiencyCorrection[2], 0.13);
    }
}

TEST(BuildReferenceCurve, TargetsEqualTheStepsRedoneOneByOne) {
    // The steps re-done from the unscaled run still in BodyWeight, one by one in this order: R at the flock
    // age, ratio = flock weight / R, gains scaled and summed from day 0, C and m = typed weight / C of the
    // flock sex, targets C · m (a male flock's female target 2 · mixed − male), then the feed:gain split.
    for (const Sex flock : {kMixed, kMales, kFemales}) {
        const double age = 36.7, weight = 2300, typed = 2300, F = 1.58;
        ReferenceSetUp s(flock, weight, age);
        ASSERT_EQ(BuildReferenceCurve(s.m, s.cal, s.sink, typed, F), ReferenceEnd::Done);
        const int b = 36;
        const auto& bw = s.m.BodyWeight;
        const double ratio = weight / (bw[flock][b] + (bw[flock][b + 1] - bw[flock][b]) * (age - b));
        double c[3];
        for (int sex = 0; sex <= 2; ++sex) {
            double curve = bw[sex][0];
            double atB = 0, atB1 = 0;
            for (int d = 1; d <= 70; ++d) {
                curve = curve + ratio * (bw[sex][d] - bw[sex][d - 1]);
                EXPECT_EQ(s.cal.ReferenceCurve[sex][d], curve) << flock << " " << sex << " " << d;
                if (d == b)
                    atB = curve;
                if (d == b + 1)
                    atB1 = curve;
            }
            c[sex] = atB + (atB1 - atB) * (age - b);
        }
        const double scale = typed / c[flock];
        double w[3] = {c[0] * scale, c[1] * scale, c[2] * scale};
        if (flock == kMales)
            w[2] = 2 * w[0] - w[1];
        for (int sex = 0; sex <= 2; ++sex)
            EXPECT_EQ(TargetWeight(s.m, sex), w[sex]) << flock << " " << sex;

        const double kg = w[0] / 1000;
        const double r = 1.000245 + 0.028721086 * kg - 0.003526308 * (kg * kg);
        const double female = (r + 1) / 2, male = 2 - female;
        double g[3];
        if (flock == kMixed) {
            g[0] = F;
            g[1] = F * male;
            g[2] = (2 * g[0] * w[0] - w[1] * g[1]) / w[2];
        } else if (flock == kMales) {
            g[0] = F / male;
            g[1] = F;
            g[2] = (2 * g[0] * w[0] - w[1] * g[1]) / w[2];
        } else {
            g[2] = F;
            g[0] = F / female;
            g[1] = (2 * g[0] * w[0] - w[2] * g[2]) / w[1];
        }
        for (int sex = 0; sex <= 2; ++sex)
            EXPECT_EQ(s.cal.TargetFeedToGain[sex], g[sex]) << flock << " " << sex;
    }
}

TEST(BuildReferenceCurve, MaleFlockFemaleTargetIsTwiceMixedLessMale) {
    ReferenceSetUp s(kMales, 2500, 35);
    ASSERT_EQ(BuildReferenceCurve(s.m, s.cal, s.sink, 2500, 1.6), ReferenceEnd::Done);
    EXPECT_EQ(TargetWeight(s.m, kFemales), 2 * TargetWeight(s.m, kMixed) - TargetWeight(s.m, kMales));
    EXPECT_EQ(TargetWeight(s.m, kMales), 2500 / Interpolate(s.cal.ReferenceCurve[kMales], 35) *
                                             Interpolate(s.cal.ReferenceCurve[kMales], 35));
}

TEST(BuildReferenceCurve, LowEnergyDietStopsLikeAFailedRun) {
    ReferenceSetUp s(kMixed, 2500, 35);
    s.m.DietNutrients[1][kEnergy] = 2200;
    s.cal.ReferenceCurve[1][10] = 123;
    EXPECT_EQ(BuildReferenceCurve(s.m, s.cal, s.sink, 2500, 1.6), ReferenceEnd::RunStoppedEarly);
    ASSERT_EQ(s.sink.messages.size(), 2u);
    EXPECT_EQ(s.sink.messages[0].rfind("The energy in diet 1 is too low  ", 0), 0u);
    EXPECT_EQ(s.cal.ReferenceCurve[1][10], 123);  // nothing scaled by a zero weight
}

TEST(BuildReferenceCurve, FailedRunEndsWithoutAMessageOfItsOwn) {
    ReferenceSetUp s(kMixed, 2500, 35);
    s.m.RunFailed = kTrue;  // a flag left set makes the first day fail
    EXPECT_EQ(BuildReferenceCurve(s.m, s.cal, s.sink, 2500, 1.6), ReferenceEnd::RunFailed);
    for (const auto& text : s.sink.messages)
        EXPECT_EQ(text.rfind(" Age of error ", 0), 0u) << text;
}

// The demonstration flock set up for fitting one sex, with a reference curve built.
struct ObjectiveSetUp : ReferenceSetUp {
    explicit ObjectiveSetUp(double age) : ReferenceSetUp(kMixed, 2500, age) {
        EXPECT_EQ(BuildReferenceCurve(m, cal, sink, 2500, 1.6), ReferenceEnd::Done);
        for (int i = 1; i <= 5; ++i)
            cal.CalibrationParams[i] = 100;
    }
};

TEST(EvaluateObjective, TermsOfWeightCurveAndFeedToGain) {
    for (const Sex sex : {kMales, kFemales}) {
        ObjectiveSetUp s(34.25);
        s.m.RunSex = sex;
        s.cal.CalibrationParams = {0, 104, 97, 101, 99, 80};
        s.cal.IsFirstEvaluation = true;
        EvaluateObjective(s.m, s.cal, s.sink);

        const int off = sex == kMales ? 0 : 4;
        EXPECT_DOUBLE_EQ(s.m.GrowthCurve[sex][0], s.cal.ReferenceGrowth[1 + off] * 1.04);
        EXPECT_DOUBLE_EQ(s.m.GrowthCurve[sex][1], s.cal.ReferenceGrowth[2 + off] * 0.97);
        EXPECT_DOUBLE_EQ(s.m.FeedEfficiencyCorrection[sex], 0.08);
        EXPECT_EQ(s.m.TargetKind, 3);
        EXPECT_EQ(s.m.TargetValue, 70);

        // The same terms from the run's arrays: day 34 is the nearest to 34.25.
        const auto& w = s.m.BodyWeight[sex];
        const auto& ref = s.cal.ReferenceCurve[sex];
        double d = 0;
        for (int day = 1; day <= 70; ++day)
            d += std::pow((ref[day] - w[day]) / ref[day], 2);
        double feed = 0;
        for (int day = 1; day <= 34; ++day)
            feed += s.m.FeedIntake[sex][day];
        const double weight = w[34] + (w[35] - w[34]) * 0.25;
        const double fg = feed * 1000 / weight;
        const double expected = std::pow((weight - TargetWeight(s.m, sex)) / 100, 2) * 1000 + d * 1000 +
                                std::pow(fg - s.cal.TargetFeedToGain[sex], 2) * 500000;
        EXPECT_NEAR(s.cal.ReferenceCurve[sex][0], d, 1e-12 * d);
        EXPECT_NEAR(s.cal.WeightAtAge, weight, 1e-9);
        EXPECT_NEAR(s.cal.FeedToGainAtAge, fg, 1e-12);
        EXPECT_NEAR(s.cal.Objective, expected, 1e-9 * expected);
        EXPECT_EQ(s.m.FinalDay, 34);
        // The first evaluation is the best so far.
        EXPECT_EQ(s.cal.BestObjective, s.cal.Objective);
        EXPECT_EQ(s.cal.BestGrowthCurve[sex][2], s.m.GrowthCurve[sex][2]);
        EXPECT_EQ(s.cal.BestGrowthCurve[sex][4], 0.08);
    }
}

TEST(EvaluateObjective, ValueEqualsTheStepsRedoneOneByOne) {
    // D summed day by day, C summed to the rounded day r, WeightAtAge from r, C · 1000 / WeightAtAge,
    // then ((W − T) / 100)² · 1000 + D · 1000 + (FG − G)² · 500,000 added left to right.
    for (const double age : {35.5, 38.2}) {
        ObjectiveSetUp s(age);
        s.m.RunSex = kFemales;
        s.cal.CalibrationParams = {0, 98, 103, 100.5, 97, 120};
        EvaluateObjective(s.m, s.cal, s.sink);
        const auto& w = s.m.BodyWeight[kFemales];
        const auto& ref = s.cal.ReferenceCurve[kFemales];
        double d = 0;
        for (int day = 1; day <= 70; ++day) {
            const double q = (ref[day] - w[day]) / ref[day];
            d = d + q * q;
        }
        const int r = age == 35.5 ? 36 : 38;
        double feed = 0;
        for (int day = 1; day <= r; ++day)
            feed = feed + s.m.FeedIntake[kFemales][day];
        const double weight = w[r] + (w[r + 1] - w[r]) * (age - r);
        const double fg = feed * 1000 / weight;
        const double dw = (weight - TargetWeight(s.m, kFemales)) / 100;
        const double dfg = fg - s.cal.TargetFeedToGain[kFemales];
        EXPECT_EQ(s.cal.ReferenceCurve[kFemales][0], d) << age;
        EXPECT_EQ(s.cal.WeightAtAge, weight) << age;
        EXPECT_EQ(s.cal.FeedToGainAtAge, fg) << age;
        EXPECT_EQ(s.cal.Objective, dw * dw * 1000 + d * 1000 + dfg * dfg * 500000) << age;
    }
}

TEST(EvaluateObjective, HalfDayAgesRoundToTheEvenDay) {
    // 35.5 reads day 36 and extrapolates back along the gain of day 36 to 37 (factor −0.5);
    // 36.5 reads day 36 too and interpolates forward.
    for (const double age : {35.5, 36.5}) {
        ObjectiveSetUp s(age);
        s.m.RunSex = kMales;
        EvaluateObjective(s.m, s.cal, s.sink);
        const auto& w = s.m.BodyWeight[kMales];
        EXPECT_EQ(s.m.FinalDay, 36) << age;
        EXPECT_DOUBLE_EQ(s.cal.WeightAtAge, w[36] + (w[37] - w[36]) * (age - 36)) << age;
        double feed = 0;
        for (int day = 1; day <= 36; ++day)
            feed += s.m.FeedIntake[kMales][day];
        EXPECT_DOUBLE_EQ(s.cal.FeedToGainAtAge, feed * 1000 / s.cal.WeightAtAge) << age;
    }
}

TEST(EvaluateObjective, ExactReproductionScoresZeroAndWorsePointsAreNotKeptAsBest) {
    ObjectiveSetUp s(35);
    s.m.RunSex = kFemales;
    EvaluateObjective(s.m, s.cal, s.sink);
    // Make the run itself the reference and its figures at the flock age the targets.
    for (int d = 1; d <= 70; ++d)
        s.cal.ReferenceCurve[kFemales][d] = s.m.BodyWeight[kFemales][d];
    TargetWeight(s.m, kFemales) = s.cal.WeightAtAge;
    s.cal.TargetFeedToGain[kFemales] = s.cal.FeedToGainAtAge;
    s.cal.IsFirstEvaluation = true;
    EvaluateObjective(s.m, s.cal, s.sink);
    EXPECT_EQ(s.cal.Objective, 0);
    EXPECT_EQ(s.cal.BestObjective, 0);

    s.cal.IsFirstEvaluation = false;
    s.cal.CalibrationParams[3] = 103;
    EvaluateObjective(s.m, s.cal, s.sink);
    EXPECT_GT(s.cal.Objective, 0);
    EXPECT_EQ(s.cal.BestObjective, 0);
    EXPECT_DOUBLE_EQ(s.cal.BestGrowthCurve[kFemales][2], s.cal.ReferenceGrowth[7]);
}

TEST(EvaluateObjective, FailedRunScoresTheFailureValueAndKeepsTheFlag) {
    ObjectiveSetUp s(35);
    s.m.RunSex = kMales;
    s.cal.BestObjective = 5;
    s.m.RunFailed = kTrue;
    EvaluateObjective(s.m, s.cal, s.sink);
    EXPECT_EQ(s.cal.Objective, 1e10);
    EXPECT_EQ(s.m.RunFailed, kTrue);
    EXPECT_EQ(s.cal.BestObjective, 5);
}

}  // namespace
}  // namespace ruvezuv
