#include "model/growth_step.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "model/model_defaults.h"

namespace ruvezuv {
namespace {

constexpr double kW0 = 42.2649, kC = 0.8538, kL = 5.3702, kB = 0.0676;  // a male growth curve
constexpr double kDietEnergy = 3100;

// A male bird on a diet whose calibration energy equals the reference energy before day 21 (the
// energy factor is then exactly 1) and that lists no amino acid, so that none limits the gain.
std::unique_ptr<ModelState> maleOnPlainDiet() {
    auto m = std::make_unique<ModelState>();
    ApplyModelDefaults(*m);
    InitialiseRun(*m);
    m->GrowthCurve[1][0] = kW0;
    m->GrowthCurve[1][1] = kC;
    m->GrowthCurve[1][2] = kL;
    m->GrowthCurve[1][3] = kB;
    m->BodyWeight[1][0] = kW0;
    m->DietCount = 1;
    m->DietNutrients[1][kEnergy] = kDietEnergy;
    m->CurrentDiet[kEnergy] = kDietEnergy;
    m->CurrentDiet[kProtein] = 22;
    m->CalibrationDietEnergy[1][1] = kDietEnergy;
    for (int w = 1; w <= 15; ++w) {
        m->WeekReferenceTemperature[w] = w == 1 ? 35 : 20;
    }
    m->SimSex = kMales;
    return m;
}

// Sum of the curve's gains at the physiological age of weight W and one day later, from the
// Gompertz curve W(t) = W0 exp(L (1 - exp(-B t^c))) and its derivative W L B c t^(c-1) exp(-B t^c).
double curveGainSum(double W, int day) {
    double u = (kL - std::log(W / kW0)) / kL;
    u = std::min(std::max(u, 0.0001), 1.0);
    const double t = std::max(std::pow(-std::log(u) / kB, 1 / kC), 0.001);
    const auto weight = [](double a) { return kW0 * std::exp(kL * (1 - std::exp(-kB * std::pow(a, kC)))); };
    const auto slope = [&](double a) {
        return weight(a) * kL * kB * kC * std::pow(a, kC - 1) * std::exp(-kB * std::pow(a, kC));
    };
    const double g0 = day == 1 ? weight(t + 1) - weight(t) : slope(t);
    return g0 + slope(t + 1);
}

// With no amino acid limiting, the lowest ratio stays at 1.5 and each pass adds (1.5 - 1) x 0.14.
constexpr double kPassNudge = 0.5 * 0.14;

// Protein content that meets the requirement exactly, so the protein adjustment leaves the gain alone.
double proteinMeetingRequirement(ModelState& m, int day, double gain, double maintenance) {
    const double p = ProteinPerEnergy(m, static_cast<Int16>(day), gain, 1, maintenance);
    return p * 0.1 * 1.08 * kDietEnergy;
}

TEST(GrowOneDay, EarlyDaysScaleThePotentialGainByDayOverDayPlusOne) {
    auto m = maleOnPlainDiet();
    Int16 diet = 1;
    Int16 counter = 0;

    // Day 1: the curve difference W(t+1) - W(t), factor 1/2; no protein adjustment on days 1 and 2.
    const double g1 = 0.5 * curveGainSum(kW0, 1) * 1 / 2;
    GrowOneDay(*m, 1, diet, counter);
    EXPECT_NEAR(m->BodyWeight[1][1], kW0 + g1 + kPassNudge, 1e-12 * kW0);
    EXPECT_EQ(counter, 1);

    // Day 2: the averaged curve derivatives, factor 2/3.
    const double w1 = m->BodyWeight[1][1];
    const double g2 = 0.5 * curveGainSum(w1, 2) * 2 / 3;
    GrowOneDay(*m, 2, diet, counter);
    EXPECT_NEAR(m->BodyWeight[1][2], w1 + g2 + kPassNudge, 1e-12 * w1);
    EXPECT_EQ(counter, 2);

    // Day 3: factor 3/4. The counter is past 10, so a single pass.
    const double w2 = m->BodyWeight[1][2];
    const double g3 = 0.5 * curveGainSum(w2, 3) * 3 / 4;
    const double maintenance = 20 * 20 * 0.0026 + (4.09 - 20 * 0.1429);
    m->CurrentDiet[kProtein] = proteinMeetingRequirement(*m, 3, g3, maintenance);
    counter = 10;
    GrowOneDay(*m, 3, diet, counter);
    EXPECT_NEAR(m->BodyWeight[1][3], w2 + g3 + kPassNudge, 1e-12 * w2);
    EXPECT_EQ(counter, 11);

    // Day 4: the full potential gain.
    const double w3 = m->BodyWeight[1][3];
    const double g4 = 0.5 * curveGainSum(w3, 4);
    m->CurrentDiet[kProtein] = proteinMeetingRequirement(*m, 4, g4, maintenance);
    GrowOneDay(*m, 4, diet, counter);
    EXPECT_NEAR(m->BodyWeight[1][4], w3 + g4 + kPassNudge, 1e-12 * w3);
}

TEST(GrowOneDay, TheRunCounterDecidesTheRepeatsOfDayThree) {
    // A counter at 2 (one pass on each of days 1 and 2) repeats day 3 until it exceeds 10: nine
    // passes, each adding the nudge to the gain.
    auto m = maleOnPlainDiet();
    m->BodyWeight[1][2] = 60;
    const double g3 = 0.5 * curveGainSum(60, 3) * 3 / 4;
    m->CurrentDiet[kProtein] = proteinMeetingRequirement(*m, 3, g3, 20 * 20 * 0.0026 + (4.09 - 20 * 0.1429));
    Int16 diet = 1;
    Int16 counter = 2;
    GrowOneDay(*m, 3, diet, counter);
    EXPECT_EQ(counter, 11);
    EXPECT_NEAR(m->BodyWeight[1][3], 60 + g3 + 9 * kPassNudge, 1e-11);

    // Later steps make exactly one pass.
    GrowOneDay(*m, 4, diet, counter);
    EXPECT_EQ(counter, 12);
}

TEST(GrowOneDay, ABirdAboveTheAsymptoteKeepsGrowingAtTheTailOfTheCurve) {
    auto m = maleOnPlainDiet();
    const double heavy = kW0 * std::exp(kL) * 1.1;
    m->BodyWeight[1][49] = heavy;
    Int16 diet = 1;
    Int16 counter = 20;
    GrowOneDay(*m, 50, diet, counter);
    EXPECT_EQ(m->RunFailed, 0);
    EXPECT_GT(m->BodyWeight[1][50], heavy);
    EXPECT_LT(m->BodyWeight[1][50], heavy + 10);
}

TEST(GrowOneDay, AnAbsentAminoAcidIsNeverLimiting) {
    auto m = maleOnPlainDiet();
    m->BodyWeight[1][19] = 900;
    Int16 diet = 1;
    Int16 counter = 20;

    // Only threonine (amino acid 9) is in the diet, at a tenth of a normal level: it is the limiting one.
    m->CurrentDiet[kThreonine] = 0.08;
    GrowOneDay(*m, 20, diet, counter);
    EXPECT_EQ(m->LimitingAmino, 9);
    EXPECT_LT(m->LimitingAminoRatio, 1);

    // With no amino acid listed, all supplies are 200 g: nothing is below 1.5, and the amino acid of
    // the last step that found one stays, its ratio read from this step's list.
    m->CurrentDiet[kThreonine] = 0;
    m->LimitingAmino = 4;
    GrowOneDay(*m, 20, diet, counter);
    EXPECT_EQ(m->LimitingAmino, 4);
    EXPECT_GT(m->LimitingAminoRatio, 1.5);
}

TEST(GrowOneDay, AnIntakeAboveSixKilogramsFailsTheStepWithTheSexCode) {
    for (Int16 sex : {kMales, kFemales}) {
        auto m = maleOnPlainDiet();
        for (int k = 0; k < 4; ++k) {
            m->GrowthCurve[2][k] = m->GrowthCurve[1][k];
        }
        m->BodyWeight[2][0] = kW0;
        m->CalibrationDietEnergy[2][1] = kDietEnergy;
        m->SimSex = sex;
        m->FeedEfficiencyCorrection[sex] = 5000;
        m->BodyWeight[sex][9] = 300;
        Int16 diet = 1;
        Int16 counter = 20;
        GrowOneDay(*m, 10, diet, counter);
        EXPECT_EQ(m->RunFailed, kTrue);
        EXPECT_EQ(m->RunErrorCode, sex == kMales ? 15 : 16);
        EXPECT_GT(m->FeedIntake[sex][10], 6.0);  // the offending value is kept
        EXPECT_EQ(m->BodyWeight[sex][10], 0);    // nothing else is written
        EXPECT_EQ(counter, 20);
    }
}

TEST(GrowOneDay, TheHouseTemperatureIsSetToTheReferenceOfTheWeek) {
    auto m = maleOnPlainDiet();
    m->WeekTemperature[2] = 31;
    m->WeekReferenceTemperature[2] = 27.5;
    m->BodyWeight[1][8] = 250;
    Int16 diet = 1;
    Int16 counter = 20;
    GrowOneDay(*m, 9, diet, counter);
    EXPECT_EQ(m->WeekTemperature[2], 27.5);
}

TEST(ProteinPerEnergy, AvailableAminoAcidsLowerEveryRequirementBy15PerCent) {
    auto m = maleOnPlainDiet();
    m->BodyWeight[1][24] = 1300;
    m->AminoAcidBasis = 0;
    const double total = ProteinPerEnergy(*m, 25, 80, 1, 2.272);
    EXPECT_EQ(m->AminoAcidAvailability, 0.85);
    m->AminoAcidBasis = 1;
    const double avail = ProteinPerEnergy(*m, 25, 80, 1, 2.272);
    EXPECT_EQ(m->AminoAcidAvailability, 1.0);
    EXPECT_NEAR(avail / total, 0.85, 1e-14);
}

TEST(InitialiseRun, WritesMissingDefaultsAndTheProteinFractionTable) {
    auto m = std::make_unique<ModelState>();
    m->GainEnergyCurve[1][1] = 0.3;  // replaced together with the missing protein anchors
    InitialiseRun(*m);
    EXPECT_EQ(m->ProteinAnchor[1][1], 0.148);
    EXPECT_EQ(m->ProteinAnchor[2][2], 0.17);
    EXPECT_EQ(m->GainEnergyCurve[1][1], 0.170893);
    EXPECT_EQ(m->GainEnergyCurve[2][3], 0.009229);
    EXPECT_EQ(m->FeatherCurve[1][1], 0);  // not part of the run's defaults

    // Linear from the day-0 to the day-70 anchor, flat after day 70, slot 0 the mean of the sexes.
    const auto& pf = m->ProteinFraction;
    EXPECT_EQ(pf[1][0], 0.148);
    EXPECT_EQ(pf[1][70], 0.19);
    EXPECT_NEAR(pf[1][35], 0.169, 1e-15);
    EXPECT_NEAR(pf[2][14], 0.15, 1e-15);
    EXPECT_NEAR(pf[0][35], (0.169 + 0.1575) / 2, 1e-15);
    EXPECT_EQ(pf[2][98], 0.17);
    EXPECT_NEAR(pf[0][80], 0.18, 1e-15);
    EXPECT_EQ(pf[1][99], 0);

    // A zero first coefficient means the table was never filled.
    EXPECT_EQ(m->AminoAcidCoefficients[1][1], 0.04);
    EXPECT_EQ(m->AminoAcidCoefficients[2][5], 0.08);
    EXPECT_EQ(m->AminoAcidCoefficients[3][12], 0.044);
    EXPECT_EQ(m->AminoAcidCoefficients[1][8], 0.023);
}

TEST(InitialiseRun, KeepsAnchorsAndCoefficientsThatAreThere) {
    auto m = std::make_unique<ModelState>();
    m->ProteinAnchor[1][1] = 0.15;
    m->ProteinAnchor[1][2] = 0.2;
    m->ProteinAnchor[2][1] = 0.14;
    m->ProteinAnchor[2][2] = 0.18;
    m->GainEnergyCurve[1][1] = 0.3;
    m->AminoAcidCoefficients[1][1] = 0.04;
    m->AminoAcidCoefficients[2][5] = 0.5;
    InitialiseRun(*m);
    EXPECT_EQ(m->GainEnergyCurve[1][1], 0.3);
    EXPECT_EQ(m->ProteinFraction[1][70], 0.2);
    EXPECT_NEAR(m->ProteinFraction[2][35], 0.16, 1e-15);
    EXPECT_EQ(m->AminoAcidCoefficients[2][5], 0.5);
    EXPECT_EQ(m->AminoAcidCoefficients[3][12], 0);

    // Any other first value replaces the whole table.
    m->AminoAcidCoefficients[1][1] = 0.041;
    InitialiseRun(*m);
    EXPECT_EQ(m->AminoAcidCoefficients[1][1], 0.04);
    EXPECT_EQ(m->AminoAcidCoefficients[2][5], 0.08);
}

}  // namespace
}  // namespace ruvezuv
