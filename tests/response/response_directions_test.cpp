// How the flock answers changes of its feed: the directions and sizes nutritionists know from birds,
// each change against the same base run.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "response_fixture.h"

namespace ruvezuv::response {
namespace {

using testing::Outcome;
using testing::RunOutcome;
using testing::SpecificationRun;
using testing::WithDiets;

double change(double changed, double base) {
    return changed / base - 1;
}

ResponseInputs scaled(int aminoAcid, double factor, ResponseInputs in = SpecificationRun()) {
    return WithDiets(std::move(in), [&](DietValues& d) { d.digestible[aminoAcid] *= factor; });
}

// Lysine is the amino acid nearest to limiting on the specification; 15 % less of it makes it limit.
ResponseInputs lysineShort() {
    return scaled(kLys, 0.85);
}

struct Case {
    std::string name;
    std::function<ResponseInputs()> base;
    std::function<ResponseInputs()> changed;
    std::function<void(const Outcome& base, const Outcome& changed)> expect;
};

std::vector<Case> cases() {
    return {
        {"energy +5 % at fixed amino acids: less feed, better feed:gain, gain not higher", SpecificationRun,
         [] { return WithDiets(SpecificationRun(), [](DietValues& d) { d.energy *= 1.05; }); },
         [](const Outcome& b, const Outcome& c) {
             EXPECT_LT(c.intake, b.intake * 0.98);
             EXPECT_LT(c.feedToGain, b.feedToGain);
             EXPECT_LE(c.gain, b.gain);
         }},
        {"energy and every amino acid +5 % (density): gain not lower, better feed:gain", SpecificationRun,
         [] {
             return WithDiets(SpecificationRun(), [](DietValues& d) {
                 d.energy *= 1.05;
                 for (double& a : d.digestible) {
                     a *= 1.05;
                 }
             });
         },
         [](const Outcome& b, const Outcome& c) {
             EXPECT_GE(c.gain, b.gain);
             EXPECT_LT(c.feedToGain, b.feedToGain * 0.97);
         }},
        {"first-limiting amino acid (lysine) -15 %: gain -3 % or more, worse feed:gain, less breast",
         SpecificationRun, lysineShort,
         [](const Outcome& b, const Outcome& c) {
             EXPECT_LT(change(c.gain, b.gain), -0.03);
             EXPECT_GT(c.feedToGain, b.feedToGain);
             EXPECT_LT(c.breastYield, b.breastYield);
         }},
        {"lysine +15 % above its requirement: gain within 1 %", SpecificationRun,
         [] { return scaled(kLys, 1.15); },
         [](const Outcome& b, const Outcome& c) { EXPECT_LT(std::abs(change(c.gain, b.gain)), 0.01); }},
        {"the limiting amino acid +10 % raises gain", lysineShort,
         [] { return scaled(kLys, 1.10, lysineShort()); },
         [](const Outcome& b, const Outcome& c) {
             EXPECT_GT(change(c.gain, b.gain), 0.01);
             EXPECT_GT(c.breastYield, b.breastYield);
         }},
        {"a non-limiting amino acid +10 % changes gain less than 0.2 %", lysineShort,
         [] { return scaled(kArg, 1.10, lysineShort()); },
         [](const Outcome& b, const Outcome& c) { EXPECT_LT(std::abs(change(c.gain, b.gain)), 0.002); }},
        {"house 6 degrees above comfort from day 28: intake and gain fall", SpecificationRun,
         [] {
             ResponseInputs in = SpecificationRun();
             for (int week = 5; week <= 15; ++week) {
                 in.houseTemperature[week] = in.comfortTemperature[week] + 6;
             }
             return in;
         },
         [](const Outcome& b, const Outcome& c) {
             EXPECT_LT(change(c.intake, b.intake), -0.03);
             EXPECT_LT(change(c.gain, b.gain), -0.03);
         }},
        {"house 6 degrees below comfort from day 28: more feed for the same gain", SpecificationRun,
         [] {
             ResponseInputs in = SpecificationRun();
             for (int week = 5; week <= 15; ++week) {
                 in.houseTemperature[week] = in.comfortTemperature[week] - 6;
             }
             return in;
         },
         [](const Outcome& b, const Outcome& c) {
             EXPECT_GT(c.intake, b.intake);
             EXPECT_GT(c.feedToGain, b.feedToGain);
             EXPECT_LT(std::abs(change(c.gain, b.gain)), 0.01);
         }},
        {"a feed diluted by 15 % (energy and amino acids) is eaten more of but does not grow the same",
         SpecificationRun,
         [] {
             return WithDiets(SpecificationRun(), [](DietValues& d) {
                 d.energy *= 0.85;
                 for (double& a : d.digestible) {
                     a *= 0.85;
                 }
             });
         },
         [](const Outcome& b, const Outcome& c) {
             EXPECT_GT(c.intake, b.intake * 1.05);
             EXPECT_LT(c.gain, b.gain);
             EXPECT_GT(c.feedToGain, b.feedToGain);
         }},
    };
}

TEST(ResponseDirections, EachChangeMovesTheFlockAsBirdsMove) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const Outcome base = RunOutcome(c.base());
        const Outcome changed = RunOutcome(c.changed());
        c.expect(base, changed);
    }
}

TEST(ResponseDirections, TheSpecificationFeedsGrowThePotentialWithLysineNearestToLimiting) {
    const ResponseRun run = RunResponse(SpecificationRun());
    int lysineDays = 0;
    for (int day = 1; day <= 42; ++day) {
        const DayStep& male = run.sexes[1].days[day];
        EXPECT_EQ(male.limitedBy, Factor::Potential) << "day " << day;
        EXPECT_GE(male.margin, -1e-9) << "day " << day;
        lysineDays += male.aminoAcid == kLys ? 1 : 0;
    }
    EXPECT_GT(lysineDays, 10);
}

TEST(ResponseDirections, ADayShortOfLysineNamesLysineAndItsShortfall) {
    const ResponseRun run = RunResponse(lysineShort());
    int lysineLimited = 0;
    for (int day = 1; day <= 42; ++day) {
        const DayStep& s = run.sexes[1].days[day];
        if (s.limitedBy == Factor::AminoAcid) {
            EXPECT_EQ(s.aminoAcid, kLys) << "day " << day;
            EXPECT_LT(s.margin, 0) << "day " << day;
            EXPECT_LT(s.proteinRetained, s.potentialProtein) << "day " << day;
            ++lysineLimited;
        }
    }
    EXPECT_GT(lysineLimited, 10);
}

TEST(ResponseDirections, HeatNamesItselfAsTheLimitAndCapsTheHeatProduced) {
    ResponseInputs in = SpecificationRun();
    for (int week = 5; week <= 15; ++week) {
        in.houseTemperature[week] = in.comfortTemperature[week] + 6;
    }
    const ResponseRun run = RunResponse(in);
    for (int day = 29; day <= 42; ++day) {
        const DayStep& s = run.sexes[1].days[day];
        EXPECT_EQ(s.limitedBy, Factor::Heat) << "day " << day;
        EXPECT_LE(s.heat, s.heatLimit * (1 + 1e-9)) << "day " << day;
        EXPECT_LT(s.intake, s.desiredIntake) << "day " << day;
    }
}

}  // namespace
}  // namespace ruvezuv::response
