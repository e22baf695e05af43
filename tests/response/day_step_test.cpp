// One day of one bird: what the potential asks for and what a feed lets it have.
#include <gtest/gtest.h>

#include <cmath>

#include "response/day_step.h"
#include "response/response_run.h"
#include "response_fixture.h"

namespace ruvezuv::response {
namespace {

const Coefficients& coefficients() {
    return DefaultCoefficients();
}

Body bodyOf(double protein) {
    return InitialBody(protein, coefficients());
}

DietValues grower() {
    return testing::SpecificationRun().diets[1].values;
}

const Potential kMale = DefaultPotential("Ross 308").males;
const Climate kComfort{20, 20};

TEST(ResponseDay, PotentialProteinGrowthFollowsTheGompertzStateForm) {
    const DayStep s = GrowDay(bodyOf(200), kMale, 1, grower(), kComfort, coefficients());
    EXPECT_NEAR(s.potentialProtein, kMale.rate * 200 * std::log(kMale.matureProtein / 200), 1e-12);
    // At maturity there is nothing left to grow.
    const DayStep mature = GrowDay(bodyOf(kMale.matureProtein), kMale, 1, grower(), kComfort, coefficients());
    EXPECT_EQ(mature.potentialProtein, 0);
}

TEST(ResponseDay, TheBirdEatsForItsFirstLimitingResource) {
    // On the grower the bird eats for energy; halve the energy and it eats up to its capacity.
    const DayStep onGrower = GrowDay(bodyOf(150), kMale, 1, grower(), kComfort, coefficients());
    EXPECT_EQ(onGrower.limitedBy, Factor::Potential);
    EXPECT_DOUBLE_EQ(onGrower.intake, onGrower.desiredIntake);
    DietValues dilute = grower();
    dilute.energy /= 2;
    const DayStep onDilute = GrowDay(bodyOf(150), kMale, 1, dilute, kComfort, coefficients());
    EXPECT_EQ(onDilute.limitedBy, Factor::IntakeCapacity);
    EXPECT_DOUBLE_EQ(onDilute.intake, onDilute.capacity);
    EXPECT_LT(onDilute.margin, 0);
}

TEST(ResponseDay, ANearlyMissingAminoAcidStopsProteinGrowthAndIsNamed) {
    DietValues noValine = grower();
    noValine.digestible[kVal] = 0.05;
    const DayStep s = GrowDay(bodyOf(150), kMale, 1, noValine, kComfort, coefficients());
    EXPECT_EQ(s.limitedBy, Factor::AminoAcid);
    EXPECT_EQ(s.aminoAcid, kVal);
    EXPECT_LT(s.proteinRetained, 0.2 * s.potentialProtein);
    // The energy not used for protein goes to lipid.
    EXPECT_GT(s.lipidRetained, 0);
}

TEST(ResponseDay, TheLipidFloorHoldsWhenEnergyIsShort) {
    const Coefficients& c = coefficients();
    Body lean = bodyOf(300);
    lean.lipid = c.lipidFloorRatio * lean.protein + 2;  // 2 g above the floor
    DietValues poor = grower();
    poor.energy = 1500;
    const DayStep s = GrowDay(lean, kMale, 1, poor, kComfort, c);
    ASSERT_GT(s.energyEaten, s.maintenance);  // maintenance met: only protein is short of energy
    EXPECT_LT(s.lipidRetained, 0);
    EXPECT_NEAR(s.after.lipid, c.lipidFloorRatio * lean.protein, 1e-9);
    EXPECT_LT(s.proteinRetained, s.potentialProtein);
}

TEST(ResponseDay, TheDayOldBirdWeighsWhatAChickWeighs) {
    const ResponseRun run = RunResponse(testing::SpecificationRun());
    EXPECT_NEAR(run.sexes[1].startWeight, 43, 3);
    EXPECT_NEAR(run.sexes[2].startWeight, 42, 3);
}

TEST(ResponseRun, DietsChangeWhenTheirAllotmentIsEatenAndTheRunStopsAtTheTarget) {
    ResponseInputs in = testing::SpecificationRun();
    in.targetWeight = 2500;
    in.lastDay = 71;
    const ResponseRun run = RunResponse(in);
    ASSERT_TRUE(run.reached);
    EXPECT_NEAR(run.feedEaten[1], 0.30, 0.06);
    EXPECT_NEAR(run.feedEaten[2], 1.30, 0.20);
    EXPECT_NEAR(run.feedEaten[1] + run.feedEaten[2] + run.feedEaten[3], run.totalFeed, 1e-12);
    EXPECT_GT(run.finalAge, run.finalDay - 1);
    EXPECT_LE(run.finalAge, run.finalDay);
    EXPECT_EQ(run.finalWeight, 2500);
    EXPECT_EQ(run.dietOfDay[1], 1);
    EXPECT_EQ(run.dietOfDay[run.finalDay], 3);
}

TEST(ResponseRun, ASingleSexRunGrowsOnlyThatSex) {
    ResponseInputs in = testing::SpecificationRun();
    in.sex = 2;
    const ResponseRun run = RunResponse(in);
    EXPECT_FALSE(run.sexes[1].simulated);
    EXPECT_TRUE(run.sexes[2].simulated);
    EXPECT_GT(run.sexes[2].days[42].liveWeight, 2000);
}

}  // namespace
}  // namespace ruvezuv::response
