#include "model/simulation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/demo_flock.h"
#include "recording_sink.h"

namespace ruvezuv {
namespace {

class RunTest : public ::testing::Test {
protected:
    void SetUp() override {
        m = std::make_unique<ModelState>();
        SetUpDemonstrationFlock(*m);
        m->FinalAge = -5;  // marks a summary the run did not write
    }
    void run() { static_cast<void>(RunSimulation(*m, sink)); }
    // A second flock with the same set-up, for comparisons.
    static std::unique_ptr<ModelState> another() {
        auto other = std::make_unique<ModelState>();
        SetUpDemonstrationFlock(*other);
        return other;
    }
    double fraction() const { return m->FinalAge - (m->FinalDay - 1); }
    double eatenTotal() const {
        double t = 0;
        for (int i = 1; i <= m->DietCount; ++i)
            t += m->DietFeedEaten[i];
        return t;
    }

    std::unique_ptr<ModelState> m;
    test::RecordingSink sink;
};

TEST_F(RunTest, TheDemonstrationFlockLooksLikeAModernBroilerFlock) {
    run();
    ASSERT_EQ(m->RunFailed, 0);
    EXPECT_TRUE(sink.texts.empty());
    // A modern breed reaches 2.5 kg mixed at about 38 to 40 days on about 1.5 to 1.65 kg feed per kg.
    EXPECT_EQ(m->FinalWeightKg, 2.5);
    EXPECT_GT(m->FinalAge, 36);
    EXPECT_LT(m->FinalAge, 42);
    EXPECT_GT(m->FeedToGain, 1.45);
    EXPECT_LT(m->FeedToGain, 1.75);
    const int d = m->FinalDay;
    EXPECT_GT(m->BodyWeight[1][d], m->BodyWeight[2][d] * 1.05);  // males clearly heavier
    EXPECT_GT(m->BodyWeight[0][7], 150);                         // first-week weight
    EXPECT_LT(m->BodyWeight[0][7], 230);
    EXPECT_GT(m->FeedIntake[0][35], 0.13);  // kg per bird per day in week 5
    EXPECT_LT(m->FeedIntake[0][35], 0.20);
    const double breastShare = m->PartWeight[0][12][d] / m->BodyWeight[0][d];
    EXPECT_GT(breastShare, 0.15);
    EXPECT_LT(breastShare, 0.30);
    EXPECT_EQ(m->ChangeOnFeed, 1);
}

TEST_F(RunTest, AMixedRunIsTheMeanOfTheSexesAndWeightsIncrease) {
    run();
    const int last = m->FinalDay;
    for (int d = 1; d <= last; ++d) {
        for (int x = 1; x <= 2; ++x) {
            EXPECT_GT(m->BodyWeight[x][d], m->BodyWeight[x][d - 1]) << "sex " << x << " day " << d;
            EXPECT_GT(m->FeedIntake[x][d], 0);
        }
        for (int p = 2; p <= 28; ++p) {
            EXPECT_EQ(m->PartWeight[0][p][d], (m->PartWeight[1][p][d] + m->PartWeight[2][p][d]) * 0.5);
        }
        if (d < last) {  // the last day is scaled sex by sex afterwards
            EXPECT_EQ(m->BodyWeight[0][d], (m->BodyWeight[1][d] + m->BodyWeight[2][d]) * 0.5) << d;
            EXPECT_EQ(m->FeedIntake[0][d], (m->FeedIntake[1][d] + m->FeedIntake[2][d]) * 0.5) << d;
        }
    }
    EXPECT_NEAR(m->BodyWeight[0][last], (m->BodyWeight[1][last] + m->BodyWeight[2][last]) * 0.5, 1e-9);
    EXPECT_EQ(m->BodyWeight[0][0], (m->GrowthCurve[1][0] + m->GrowthCurve[2][0]) * 0.5);
    // Day-99 totals and the feed:gain over the feed booked to the diets.
    double eaten = 0;
    for (int d = 1; d <= last; ++d)
        eaten += m->FeedIntake[0][d];
    for (int x = 0; x <= 2; ++x)
        EXPECT_EQ(m->BodyWeight[x][kTotalsDay], m->BodyWeight[x][last]);
    EXPECT_NEAR(m->FeedIntake[0][kTotalsDay], eaten, 1e-12);
    EXPECT_NEAR(eatenTotal(), eaten, 1e-12);
    EXPECT_DOUBLE_EQ(m->FeedToGain, eatenTotal() / 2.5);
    // The male sum slot of a mixed day is cleared by the female step.
    EXPECT_EQ(m->PartWeight[1][kPartSum][10], 0);
    EXPECT_GT(m->PartWeight[2][kPartSum][10], 0);
}

TEST_F(RunTest, MalePartsAddUpToTheMaleWeightOfEachDay) {
    m->RunSex = kMales;
    run();
    for (int d = 1; d < m->FinalDay; ++d) {  // the parts of the last day are not scaled back
        double sum = 0;
        for (int p = 2; p <= 28; ++p)
            sum += m->PartWeight[1][p][d];
        EXPECT_NEAR(sum, m->BodyWeight[1][d], 1e-12 * m->BodyWeight[1][d]) << d;
    }
}

TEST_F(RunTest, ASingleSexRunLeavesTheMixedSlotEmptyButDayZero) {
    m->RunSex = kFemales;
    run();
    ASSERT_GT(m->FinalDay, 30);
    EXPECT_GT(m->BodyWeight[0][0], 0);
    for (int d = 1; d <= 98; ++d) {
        EXPECT_EQ(m->BodyWeight[0][d], 0) << d;
        EXPECT_EQ(m->FeedIntake[0][d], 0) << d;
        EXPECT_EQ(m->BodyWeight[1][d], 0) << d;
    }
    EXPECT_EQ(m->PartWeight[0][12][20], 0);
    EXPECT_EQ(m->FinalWeightKg, 2.5);
}

TEST_F(RunTest, TheSharedCounterRepeatsOnlyTheFirstStepOfDayThree) {
    // Days 1 and 2 make one pass whoever runs them; on day 3 a female-only run repeats (nine passes)
    // while in a mixed run the males used up the counter and the females make a single pass.
    m->RunSex = kFemales;
    run();
    auto mixed = another();
    static_cast<void>(RunSimulation(*mixed, sink));
    EXPECT_EQ(m->BodyWeight[2][2], mixed->BodyWeight[2][2]);
    // The repeats converge, so the difference is small but far above rounding.
    EXPECT_GT(std::abs(m->BodyWeight[2][3] - mixed->BodyWeight[2][3]), 1e-4);
}

TEST_F(RunTest, TheNextDietStartsTheDayAfterTheAllotmentIsEatenAndGetsTheOvershoot) {
    m->DietFeedWeight[1] = 1.0;
    m->DietFeedWeight[2] = 2.0;
    m->DietFeedWeight[3] = 100;
    // The same programme with diet 2 made equal to diet 1: the runs part on the day diet 2 is fed.
    auto same = another();
    same->DietFeedWeight = m->DietFeedWeight;
    same->DietNutrients[2] = same->DietNutrients[1];
    same->CalibrationDietEnergy[1][2] = same->CalibrationDietEnergy[1][1];
    same->CalibrationDietEnergy[2][2] = same->CalibrationDietEnergy[2][1];
    static_cast<void>(RunSimulation(*same, sink));
    int k = 0;  // the day on which the cumulative intake first exceeds 1.0 kg
    double cumulative = 0;
    while (cumulative <= 1.0)
        cumulative += same->FeedIntake[0][++k];

    run();
    EXPECT_EQ(m->BodyWeight[0][k], same->BodyWeight[0][k]);
    EXPECT_NE(m->BodyWeight[0][k + 1], same->BodyWeight[0][k + 1]);

    // Stop exactly at the end of day k + 3: whole days only, so diet 2 holds the overshoot of day k
    // and the intake of days k + 1 to k + 3.
    const int stop = k + 3;
    double eaten = 0;
    for (int d = 1; d <= stop; ++d)
        eaten += m->FeedIntake[0][d];
    m->TargetValue = m->BodyWeight[0][stop];
    run();
    EXPECT_EQ(m->FinalDay, stop);
    EXPECT_EQ(m->FinalAge, stop);
    EXPECT_EQ(m->DietFeedEaten[1], 1.0);
    EXPECT_NEAR(m->DietFeedEaten[2], eaten - 1.0, 1e-12);
    EXPECT_EQ(m->DietFeedEaten[3], 0);
}

TEST_F(RunTest, TheUneatenPartOfTheLastDayComesOffTheLastDiet) {
    m->DietFeedWeight[1] = 1.0;
    m->DietFeedWeight[2] = 5.0;  // still in force when the flock reaches 2 kg
    m->TargetValue = 2000;
    run();
    ASSERT_EQ(m->RunFailed, 0);
    const double fr = fraction();
    ASSERT_GT(fr, 0);
    ASSERT_LT(fr, 1);
    const double wholeDay = m->FeedIntake[0][m->FinalDay] / fr;
    EXPECT_LT(m->DietFeedEaten[3], 0);
    EXPECT_NEAR(m->DietFeedEaten[3], -(1 - fr) * wholeDay, 1e-12);
    EXPECT_NEAR(eatenTotal(), m->FeedIntake[0][kTotalsDay], 1e-12);
    EXPECT_EQ(m->FinalWeightKg, 2.0);
    EXPECT_NEAR(m->BodyWeight[0][m->FinalDay], 2000, 1e-9);
}

TEST_F(RunTest, OnAFeedTargetTheLastDietsOvershootIsFoldedBack) {
    m->RunSex = kMales;
    m->TargetKind = 2;
    m->TargetValue = 2.0;  // kg of feed
    m->DietCount = 2;
    m->DietFeedWeight[1] = 0.5;
    m->DietFeedWeight[2] = 1.0;  // the typed last allotment runs out before the target
    run();
    ASSERT_EQ(m->RunFailed, 0);
    const int d = m->FinalDay;
    const double fr = fraction();
    const double wholeDay = m->FeedIntake[1][d] / fr;
    // Once the last allotment is used up, every day's intake is assigned to the slot after it.
    EXPECT_NEAR(m->DietFeedEaten[3], wholeDay, 1e-12);
    EXPECT_NEAR(m->DietFeedEaten[2], 1.0 + m->DietFeedEaten[3] - (1 - fr) * wholeDay, 1e-12);
    EXPECT_EQ(m->DietFeedEaten[1], 0.5);
    EXPECT_NEAR(m->FeedIntake[1][kTotalsDay], 2.0, 1e-12);
}

TEST_F(RunTest, TheCalibrationCaseStopsOnDay70WithoutScaling) {
    m->TargetKind = 3;
    m->TargetValue = 71;
    run();
    auto at70 = another();
    at70->TargetKind = 3;
    at70->TargetValue = 70;
    static_cast<void>(RunSimulation(*at70, sink));
    EXPECT_EQ(at70->FinalDay, 70);
    EXPECT_EQ(at70->FinalAge, 70);
    EXPECT_EQ(at70->BodyWeight[0][70], m->BodyWeight[0][70]);
    EXPECT_EQ(at70->FeedIntake[1][70], m->FeedIntake[1][70]);
    EXPECT_EQ(at70->FinalWeightKg, m->BodyWeight[0][70] / 1000);
    EXPECT_EQ(m->FinalDay, 71);
    EXPECT_TRUE(sink.texts.empty());
}

TEST_F(RunTest, ATargetBelowTheDayZeroWeightStopsOnDay1WithANegativeFraction) {
    m->TargetValue = 30;
    run();
    EXPECT_EQ(m->FinalDay, 1);
    EXPECT_LT(m->FinalAge, 0);
    EXPECT_LT(m->FeedIntake[0][1], 0);
    EXPECT_NEAR(m->BodyWeight[0][1], 30, 1e-12);
    EXPECT_EQ(m->FinalWeightKg, m->BodyWeight[0][1] / 1000);
}

TEST_F(RunTest, ATargetOutOfReachEndsOnDay72WithoutASummary) {
    m->TargetValue = 20000;
    run();
    EXPECT_EQ(m->FinalAge, 72);
    EXPECT_EQ(m->FinalDay, 72);
    EXPECT_EQ(m->FinalWeightKg, 0);
    EXPECT_EQ(m->FeedToGain, 0);
    EXPECT_EQ(m->BodyWeight[0][kTotalsDay], 0);
    EXPECT_TRUE(sink.texts.empty());
    EXPECT_EQ(m->RunFailed, 0);
}

TEST_F(RunTest, AZeroFirstAllotmentFailsWithCode14AndNoMessage) {
    m->DietFeedWeight[1] = 0;
    run();
    EXPECT_EQ(m->RunFailed, kTrue);
    EXPECT_EQ(m->RunErrorCode, 14);
    EXPECT_TRUE(sink.texts.empty());
    EXPECT_EQ(m->FinalAge, -5);
    EXPECT_EQ(m->BodyWeight[0][1], 0);
}

TEST_F(RunTest, DietEnergyChecksStopTheRunWithTheirMessages) {
    m->DietNutrients[1][kEnergy] = 2299.5;
    run();
    ASSERT_EQ(sink.texts.size(), 1u);
    EXPECT_EQ(sink.texts[0], "The energy in diet 1 is too low  2299.5");
    EXPECT_EQ(m->FinalAge, -5);
    EXPECT_EQ(m->BodyWeight[1][1], 0);
    EXPECT_EQ(m->RunFailed, 0);

    SetUp();
    m->DietNutrients[2][kEnergy] = 0.5;
    run();
    ASSERT_EQ(sink.texts.size(), 2u);
    EXPECT_EQ(sink.texts[1], "Check energy value of diet #2");
    EXPECT_EQ(m->FinalAge, -5);
    EXPECT_GT(m->BodyWeight[0][5], 0);  // the days of diet 1 were simulated
}

TEST_F(RunTest, AFailedDailyStepIsReportedTwice) {
    m->FeedEfficiencyCorrection[1] = 5000;
    run();
    EXPECT_EQ(m->RunFailed, kTrue);
    EXPECT_EQ(m->RunErrorCode, 15);
    ASSERT_EQ(sink.texts.size(), 2u);
    EXPECT_EQ(sink.texts[0], " Age of error 1");
    EXPECT_EQ(sink.texts[1], " Age of error 1");
    EXPECT_EQ(m->BodyWeight[2][1], 0);  // the females of that day were not grown
    EXPECT_EQ(m->FinalAge, -5);
}

TEST_F(RunTest, AFailureFlagLeftFromBeforeStopsTheNextRun) {
    m->RunFailed = kTrue;
    m->RunErrorCode = 16;
    run();
    EXPECT_EQ(sink.texts.size(), 2u);
    EXPECT_EQ(m->RunErrorCode, 16);
    EXPECT_EQ(m->FinalAge, -5);
}

// An energy this high holds on every day of its diet (a table typed in kcal read as MJ gives it on all
// 71 days): one message per run, with the diet and the day it began, and the run goes on.
TEST_F(RunTest, AnEnergyAbove4500IsReportedOncePerRunWithTheDayItBegan) {
    m->DietNutrients[1][kEnergy] = 4600;
    m->TargetKind = 3;
    m->TargetValue = 5;
    run();
    ASSERT_EQ(m->FinalDay, 5);
    EXPECT_EQ(sink.texts, std::vector<std::string>{HighEnergyMessage(1, 1)});
    EXPECT_EQ(HighEnergyMessage(1, 1),
              "Help next day: the energy of diet 1 is above 4500 kcal/kg from day 1 (check the energy unit)");

    // A later diet: the day it is first fed. A second run reports again.
    auto first = another();
    EXPECT_EQ(RunSimulation(*first, sink), RunEnd::Reached);
    ASSERT_EQ(first->RunFailed, 0);
    sink.texts.clear();
    auto later = another();
    const auto lastDiet = static_cast<std::size_t>(later->DietCount);
    later->DietNutrients[lastDiet][kEnergy] = 4600;
    static_cast<void>(RunSimulation(*later, sink));
    static_cast<void>(RunSimulation(*later, sink));
    ASSERT_EQ(sink.texts.size(), 2u);
    EXPECT_EQ(sink.texts[0], sink.texts[1]);
    // The change day of the last diet in the run without the high energy: the day after the earlier
    // diets' allotments were used up.
    int changeDay = 0;
    double eaten = 0, allotted = 0;
    for (std::size_t d = 1; d < lastDiet; ++d)
        allotted += first->DietFeedWeight[d];
    for (int day = 1; day <= first->FinalDay && changeDay == 0; ++day) {
        if (eaten >= allotted)
            changeDay = day;
        eaten += first->FeedIntake[static_cast<std::size_t>(first->RunSex)][static_cast<std::size_t>(day)];
    }
    ASSERT_GT(changeDay, 1);
    EXPECT_EQ(sink.texts[0], HighEnergyMessage(static_cast<int>(lastDiet), changeDay));
}

TEST_F(RunTest, CalciumAndPhosphorusChangeNothing) {
    run();
    auto other = another();
    for (int d = 1; d <= 3; ++d) {
        other->DietNutrients[d][kCalcium] = 3.5;
        other->DietNutrients[d][kAvailPhos] = 0;
    }
    static_cast<void>(RunSimulation(*other, sink));
    EXPECT_EQ(other->BodyWeight, m->BodyWeight);
    EXPECT_EQ(other->FeedIntake, m->FeedIntake);
    EXPECT_EQ(other->PartWeight, m->PartWeight);
    EXPECT_EQ(other->FeedToGain, m->FeedToGain);
}

TEST_F(RunTest, TheLimitingAminoAcidOfAnEarlierRunSurvivesARunThatFindsNone) {
    for (int d = 1; d <= 3; ++d) {
        for (int n = kArginine; n <= kValine; ++n)
            m->DietNutrients[d][n] = 0;
    }
    m->LimitingAmino = 6;
    run();
    EXPECT_EQ(m->LimitingAmino, 6);
    // A cleared coefficient table is refilled by the run.
    m->AminoAcidCoefficients = {};
    run();
    EXPECT_EQ(m->AminoAcidCoefficients[2][5], 0.08);
}

TEST_F(RunTest, TheOvershootOfAFiveDietProgrammeDoesNotLeakIntoTheNextRun) {
    // Five diets: the slot after the last diet is slot 6, which a feed-target run fills.
    const auto fiveDiets = [](ModelState& s) {
        s.DietCount = 5;
        for (int d = 4; d <= 5; ++d) {
            s.DietNutrients[d] = s.DietNutrients[3];
            s.CalibrationDietEnergy[1][d] = s.CalibrationDietEnergy[1][3];
            s.CalibrationDietEnergy[2][d] = s.CalibrationDietEnergy[2][3];
        }
        s.DietFeedWeight = {0, 0.35, 0.5, 0.5, 0.5, 0.5};
    };
    fiveDiets(*m);
    m->TargetKind = 2;
    m->TargetValue = 3.0;
    run();
    ASSERT_GT(m->DietFeedEaten[6], 0);
    m->TargetKind = 1;
    m->TargetValue = 2500;
    run();
    auto fresh = another();
    fiveDiets(*fresh);
    static_cast<void>(RunSimulation(*fresh, sink));
    EXPECT_EQ(m->DietFeedEaten, fresh->DietFeedEaten);
    EXPECT_EQ(m->FeedToGain, fresh->FeedToGain);
}

TEST_F(RunTest, ASexOrDietCountOutsideTheListsDoesNotRun) {
    // These index fixed arrays; an unchosen box (-1) or a count past five must not reach them.
    for (const auto& [sex, diets] : {std::pair<Int16, Int16>{-1, 3}, {3, 3}, {0, 6}, {0, -1}}) {
        SetUp();
        m->RunSex = sex;
        m->DietCount = diets;
        run();
        EXPECT_EQ(m->FinalAge, -5);
        EXPECT_EQ(m->BodyWeight[1][0], 0);
        EXPECT_EQ(m->RunFailed, 0);
    }
    EXPECT_TRUE(sink.texts.empty());
}

TEST_F(RunTest, PartTablesAreCopiedForDays0To98Only) {
    m->PartWeight[1][5][99] = 7;
    m->PartWeight[2][28][100] = 8;
    m->PartShare[0][1][99] = 9;
    m->PartShare[2][kPartSum][100] = 10;
    m->PartWeight[1][0][20] = 11;  // part slot 0 is not copied either
    m->PartBaselineWeight[0][3][50] = 12;
    run();
    EXPECT_EQ(m->PartWeight[1][5][99], 7);
    EXPECT_EQ(m->PartWeight[2][28][100], 8);
    EXPECT_EQ(m->PartShare[0][1][99], 9);
    EXPECT_EQ(m->PartShare[2][kPartSum][100], 10);
    EXPECT_EQ(m->PartWeight[1][0][20], 11);
    // Days after the run keep the baseline weights; the shares are the baseline shares throughout.
    EXPECT_EQ(m->PartWeight[0][3][50], 12);
    EXPECT_EQ(m->PartWeight[1][12][60], m->PartBaselineWeight[1][12][60]);
    EXPECT_EQ(m->PartWeight[2][kPartSum][98], m->PartBaselineWeight[2][kPartSum][98]);
    EXPECT_EQ(m->PartShare[1][20][98], m->PartBaselineShare[1][20][98]);
    EXPECT_EQ(m->PartShare[2][1][0], m->PartBaselineShare[2][1][0]);
}

TEST_F(RunTest, ARunStartsFromAFreshState) {
    run();
    const auto first = std::make_unique<ModelState>(*m);
    m->TargetValue = 3000;
    run();
    m->TargetValue = 2500;
    run();
    EXPECT_EQ(m->BodyWeight, first->BodyWeight);
    EXPECT_EQ(m->FeedIntake, first->FeedIntake);
    EXPECT_EQ(m->PartWeight, first->PartWeight);
    EXPECT_EQ(m->DietFeedEaten, first->DietFeedEaten);
    EXPECT_EQ(m->FeedToGain, first->FeedToGain);
}

// How a run ends is told by its result, whatever the flag and the fields show.
TEST_F(RunTest, TellsHowItEnded) {
    EXPECT_EQ(RunSimulation(*m, sink), RunEnd::Reached);
    m->TargetValue = 50000;
    EXPECT_EQ(RunSimulation(*m, sink), RunEnd::OutOfDays);
    m->TargetValue = 2500;
    m->DietNutrients[1][kEnergy] = 2000;
    EXPECT_EQ(RunSimulation(*m, sink), RunEnd::Stopped);
    m = another();
    m->DietFeedWeight[1] = 0;
    EXPECT_EQ(RunSimulation(*m, sink), RunEnd::Failed);
}

// Growth that is not a finite positive number ends the run as failed, naming the value and the day,
// and writes no summary (a NaN weight once counted as the target reached on day 1).
struct Garbage {
    const char* name;
    void (*spoil)(ModelState&);
    Int16 code;
    const char* message;
};

class GarbageRun : public RunTest, public testing::WithParamInterface<Garbage> {};

TEST_P(GarbageRun, FailsWithWhichValueAndDay) {
    GetParam().spoil(*m);
    EXPECT_EQ(RunSimulation(*m, sink), RunEnd::Failed);
    EXPECT_EQ(m->RunFailed, kTrue);
    EXPECT_EQ(m->RunErrorCode, GetParam().code);
    EXPECT_EQ(m->FinalAge, -5);
    ASSERT_FALSE(sink.texts.empty());
    EXPECT_EQ(sink.texts.back(), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, GarbageRun,
    testing::Values(
        Garbage{"NaNGrowthRate", [](ModelState& s) { s.GrowthCurve[1][3] = std::nan(""); },
                kErrorWeightUnsound,
                "The run failed on day 1: the live weight of the males is NaN g, not a positive number"},
        Garbage{"ProteinFarBeyondNeed",
                [](ModelState& s) {
                    for (int d = 1; d <= s.DietCount; ++d)
                        s.DietNutrients[d][kProtein] = 90;
                },
                kErrorIntakeUnsound,
                "The run failed on day 4: the feed intake of the males is -0.0003063963373967269 kg, not a "
                "positive number"}),
    [](const testing::TestParamInfo<Garbage>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace ruvezuv
