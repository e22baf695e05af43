#pragma once
#include <gtest/gtest.h>

#include "runs/calculate.h"

namespace ruvezuv::test {

// Two runs gave the same figures to the last bit.
inline void ExpectSameRun(const CalcResult& a, const CalcResult& b) {
    EXPECT_EQ(a.outcome, b.outcome);
    const RunSummary& x = a.summary;
    const RunSummary& y = b.summary;
    EXPECT_EQ(x.feedToGain, y.feedToGain);
    EXPECT_EQ(x.finalAge, y.finalAge);
    EXPECT_EQ(x.finalDay, y.finalDay);
    EXPECT_EQ(x.finalWeightKg, y.finalWeightKg);
    EXPECT_EQ(x.costPerBird, y.costPerBird);
    EXPECT_EQ(x.breastMeat, y.breastMeat);
    EXPECT_EQ(x.legMeat, y.legMeat);
    EXPECT_EQ(x.historyBreastMeat, y.historyBreastMeat);
    EXPECT_EQ(x.historyLegMeat, y.historyLegMeat);
    for (std::size_t s = 1; s <= 2; ++s) {
        EXPECT_EQ(x.sexes[s].simulated, y.sexes[s].simulated);
        EXPECT_EQ(x.sexes[s].weightKg, y.sexes[s].weightKg);
        EXPECT_EQ(x.sexes[s].feedToGain, y.sexes[s].feedToGain);
    }
    EXPECT_EQ(x.runFailed, y.runFailed);
    EXPECT_EQ(x.runErrorCode, y.runErrorCode);
    ASSERT_EQ(x.limiting.size(), y.limiting.size());
    for (std::size_t d = 0; d < x.limiting.size(); ++d) {
        EXPECT_EQ(x.limiting[d].diet, y.limiting[d].diet);
        EXPECT_EQ(x.limiting[d].days, y.limiting[d].days);
        EXPECT_EQ(x.limiting[d].limitedBy, y.limiting[d].limitedBy);
        EXPECT_EQ(x.limiting[d].aminoAcid, y.limiting[d].aminoAcid);
        EXPECT_EQ(x.limiting[d].meanRatio, y.limiting[d].meanRatio);
    }
    EXPECT_EQ(a.economics.valid, b.economics.valid);
    EXPECT_EQ(a.economics.problem, b.economics.problem);
    EXPECT_EQ(a.economics.marginPerBird, b.economics.marginPerBird);
    EXPECT_EQ(a.economics.marginPerM2Year, b.economics.marginPerM2Year);
    EXPECT_EQ(a.economics.revenuePerBird, b.economics.revenuePerBird);
    EXPECT_EQ(a.economics.feedCostPerKgLive, b.economics.feedCostPerKgLive);
    EXPECT_EQ(a.economics.feedCostPerKgBreast, b.economics.feedCostPerKgBreast);
    EXPECT_EQ(a.economics.flocksPerYear, b.economics.flocksPerYear);
}

// The models two runs left: the daily figures and what the next run and a save read. A loaded
// Location holds its body-part tables (and, uncalibrated, the default curve they come with) from the
// start; a window builds them at its first run that gets that far, so a run refused before them
// compares without them.
inline void ExpectSameModel(const ModelState& a, const ModelState& b, bool withTables = true) {
    if (withTables) {
        EXPECT_TRUE(a.PartBaselineWeight == b.PartBaselineWeight);
        EXPECT_TRUE(a.GrowthCurve == b.GrowthCurve);
    }
    EXPECT_TRUE(a.BodyWeight == b.BodyWeight);
    EXPECT_TRUE(a.FeedIntake == b.FeedIntake);
    EXPECT_TRUE(a.PartWeight == b.PartWeight);
    EXPECT_TRUE(a.DietChangeDay == b.DietChangeDay);
    EXPECT_TRUE(a.DietFeedWeight == b.DietFeedWeight);
    EXPECT_TRUE(a.DietFeedEaten == b.DietFeedEaten);
    EXPECT_TRUE(a.DietNutrients == b.DietNutrients);
    EXPECT_TRUE(a.DietCost == b.DietCost);
    EXPECT_TRUE(a.CalibrationDietEnergy == b.CalibrationDietEnergy);
    EXPECT_TRUE(a.DayLowestAmino == b.DayLowestAmino);
    EXPECT_EQ(a.LimitingAmino, b.LimitingAmino);
    EXPECT_EQ(a.DietCount, b.DietCount);
    EXPECT_EQ(a.RunSex, b.RunSex);
    EXPECT_EQ(a.WeightUnit, b.WeightUnit);
    EXPECT_EQ(a.EnergyUnit, b.EnergyUnit);
}

// The outcomes that refuse a run before the body-part tables are built.
inline bool RefusedBeforeTables(CalcOutcome outcome) {
    return outcome == CalcOutcome::NotLoaded || outcome == CalcOutcome::NoTarget ||
           outcome == CalcOutcome::NoSex;
}

}  // namespace ruvezuv::test
