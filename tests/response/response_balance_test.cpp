// The books of every day balance: the energy eaten is spent on maintenance and retention, and no
// amino acid is used beyond what was eaten, whatever limits the day.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "response_fixture.h"

namespace ruvezuv::response {
namespace {

using testing::SpecificationRun;
using testing::WithDiets;

struct Scenario {
    std::string name;
    ResponseInputs inputs;
};

std::vector<Scenario> scenarios() {
    ResponseInputs hot = SpecificationRun();
    ResponseInputs cold = SpecificationRun();
    for (int week = 4; week <= 15; ++week) {
        hot.houseTemperature[week] = hot.comfortTemperature[week] + 10;
        cold.houseTemperature[week] = cold.comfortTemperature[week] - 8;
    }
    return {
        {"specification", SpecificationRun()},
        {"lysine short", WithDiets(SpecificationRun(), [](DietValues& d) { d.digestible[kLys] *= 0.7; })},
        {"low energy", WithDiets(SpecificationRun(), [](DietValues& d) { d.energy *= 0.6; })},
        {"no threonine", WithDiets(SpecificationRun(), [](DietValues& d) { d.digestible[kThr] = 0; })},
        {"hot house", hot},
        {"cold house", cold},
    };
}

TEST(ResponseBalance, EnergyEatenIsMaintenanceAndRetentionEveryDay) {
    for (const Scenario& s : scenarios()) {
        SCOPED_TRACE(s.name);
        const ResponseRun run = RunResponse(s.inputs);
        for (int sex = 1; sex <= 2; ++sex) {
            for (int day = 1; day <= 42; ++day) {
                const DayStep& d = run.sexes[sex].days[day];
                const double spent = d.maintenance + d.proteinEnergy + d.lipidEnergy;
                EXPECT_NEAR(d.energyEaten, spent, 1e-9 * std::max(1.0, d.energyEaten)) << "day " << day;
                EXPECT_GE(d.proteinRetained, 0) << "day " << day;
                EXPECT_LE(d.proteinRetained, d.potentialProtein * (1 + 1e-12)) << "day " << day;
                EXPECT_GE(d.after.lipid, 0) << "day " << day;
            }
        }
    }
}

TEST(ResponseBalance, NoAminoAcidIsUsedBeyondItsSupply) {
    for (const Scenario& s : scenarios()) {
        SCOPED_TRACE(s.name);
        const ResponseRun run = RunResponse(s.inputs);
        for (int day = 1; day <= 42; ++day) {
            const DayStep& d = run.sexes[1].days[day];
            for (int a = 0; a < kAminoAcids; ++a) {
                EXPECT_LE(d.used[a], d.supplied[a] * (1 + 1e-12)) << AminoAcidLabel(a) << " day " << day;
            }
            if (d.limitedBy == Factor::AminoAcid) {
                EXPECT_NEAR(d.used[d.aminoAcid], d.supplied[d.aminoAcid], 1e-9) << "day " << day;
            }
        }
    }
}

TEST(ResponseBalance, TheLiveWeightIsTheSumOfTheBodyAndItGrowsByTheDaysRetention) {
    const ResponseRun run = RunResponse(SpecificationRun());
    const Coefficients& c = DefaultCoefficients();
    for (int day = 1; day <= 42; ++day) {
        const DayStep& before = run.sexes[2].days[day - 1];
        const DayStep& d = run.sexes[2].days[day];
        EXPECT_DOUBLE_EQ(d.after.protein, before.after.protein + d.proteinRetained);
        EXPECT_DOUBLE_EQ(d.after.lipid, before.after.lipid + d.lipidRetained);
        const Body& b = d.after;
        const double parts = b.protein + b.lipid + Water(b.protein, c) + Ash(b.protein, c) +
                             b.featherProtein / c.featherProteinShare;
        EXPECT_NEAR(d.liveWeight, parts * (1 + c.gutFillShare), 1e-9 * d.liveWeight);
        EXPECT_GT(d.liveWeight, before.liveWeight);
    }
}

}  // namespace
}  // namespace ruvezuv::response
