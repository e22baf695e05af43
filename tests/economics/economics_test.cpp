/*
 * Checks the money side of one simulated flock by recomputing ComputeEconomics' results by hand.
 * Each test starts from default EconomicSettings, changes what it needs and passes them with the
 * same small flock. Settings go through CheckEconomicSettings' rules, and a refused case comes
 * back with valid false and a problem text instead of figures. Results are per bird placed unless
 * their name says otherwise, so mortality enters both costs and revenue.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "economics/economics.h"

namespace ruvezuv {
namespace {

// A flock of 2.5 kg at 40 days on 4 kg of feed costing 1.6 per bird, with 0.6 kg breast meat.
EconomicInputs flock() {
    // The fields are filled by position, so their order in EconomicInputs matters: age, live
    // weight, feed eaten, feed cost, breast meat.
    return {40, 2.5, 4.0, 1.6, 0.6};
}

TEST(ComputeEconomics, SoldAliveWithoutMortalityIsPlainArithmetic) {
    EconomicSettings s;
    s.mortalityPercent = 0;
    s.chickCost = 0.5;
    s.livePricePerKg = 1.2;
    s.otherVariableCostPerBird = 0.1;
    s.stockingDensityKgPerM2 = 40;
    s.daysBetweenFlocks = 10;
    s.fixedCostPerM2Year = 20;
    const RunEconomics e = ComputeEconomics(s, flock());
    ASSERT_TRUE(e.valid) << e.problem;
    EXPECT_DOUBLE_EQ(e.feedCostPerKgLive, 1.6 / 2.5);
    EXPECT_DOUBLE_EQ(e.feedCostPerKgBreast, 1.6 / 0.6);
    EXPECT_DOUBLE_EQ(e.revenuePerBird, 3.0);
    // 3.0 revenue less 1.6 feed and 0.5 chick leaves 0.9; the other variable cost of 0.1 is taken
    // off only in the next figure, giving 0.8.
    EXPECT_DOUBLE_EQ(e.marginOverFeedAndChickPerBird, 3.0 - 1.6 - 0.5);
    EXPECT_DOUBLE_EQ(e.marginPerBird, 3.0 - 1.6 - 0.5 - 0.1);
    EXPECT_DOUBLE_EQ(e.birdsPlacedPerM2, 16);       // 40 kg/m2 of 2.5 kg birds
    EXPECT_DOUBLE_EQ(e.flocksPerYear, 365.0 / 50);  // 40 days + 10 empty
    // 0.8 per bird times 16 birds times 7.3 flocks is 93.44, less the fixed 20 gives 73.44 per m2
    // and year. The fixed cost is taken off once a year, not once a flock.
    EXPECT_NEAR(e.marginPerM2Year, 0.8 * 16 * 7.3 - 20, 1e-12);
}

TEST(ComputeEconomics, MortalityCostsTheChicksAndHalfTheFeedOfTheBirdsThatDie) {
    EconomicSettings s;
    s.mortalityPercent = 10;
    s.livePricePerKg = 1.0;
    const RunEconomics e = ComputeEconomics(s, flock());
    ASSERT_TRUE(e.valid);
    EXPECT_DOUBLE_EQ(e.birdsSoldPerPlaced, 0.9);
    // Of each chick placed 0.9 eats all its feed and 0.1 eats half, so 0.9 + 0.05 = 0.95 of the
    // feed is paid: 1.52 instead of 1.6.
    EXPECT_DOUBLE_EQ(e.feedCostPerBird, 1.6 * 0.95);
    EXPECT_DOUBLE_EQ(e.revenuePerBird, 2.5 * 0.9);
    // The feed of the dead birds is carried by the kilograms sold: 1.52 over 2.25 kg, about 0.676.
    EXPECT_DOUBLE_EQ(e.feedCostPerKgLive, 1.6 * 0.95 / (2.5 * 0.9));
    // The density is that of the birds alive at slaughter: more chicks are placed to reach it.
    EXPECT_DOUBLE_EQ(e.birdsPlacedPerM2, s.stockingDensityKgPerM2 / 2.5 / 0.9);
}

TEST(ComputeEconomics, CarcassAndBreastMeatPricesReplaceTheLivePrice) {
    EconomicSettings s;
    s.mortalityPercent = 0;
    s.livePricePerKg = 100;  // not used once a carcass price is set
    s.carcassPricePerKg = 2.0;
    s.carcassYieldPercent = 70;
    const RunEconomics carcass = ComputeEconomics(s, flock());
    // 2.5 kg at a 70 % yield is 1.75 kg of carcass, worth 3.5.
    EXPECT_DOUBLE_EQ(carcass.revenuePerBird, 2.5 * 0.7 * 2.0);

    s.breastMeatPricePerKg = 6.0;
    s.breastMeatYieldPercent = 90;
    const RunEconomics parts = ComputeEconomics(s, flock());
    const double breast = 0.6 * 0.9;
    // The breast meat sold is taken out of the carcass so that it is not paid twice: 0.54 kg at 6
    // plus the remaining 1.21 kg at 2 gives 5.66.
    EXPECT_DOUBLE_EQ(parts.revenuePerBird, breast * 6.0 + (2.5 * 0.7 - breast) * 2.0);
}

TEST(ComputeEconomics, UnusableSettingsOrRunsAreNotValued) {
    // Each change is applied to fresh defaults, which are themselves accepted below, so a refusal
    // comes from that one change.
    const struct {
        const char* what;
        void (*change)(EconomicSettings&);
    } cases[] = {
        {"negative chick cost", [](EconomicSettings& s) { s.chickCost = -1; }},
        {"mortality of 100 %", [](EconomicSettings& s) { s.mortalityPercent = 100; }},
        {"yield above 100 %", [](EconomicSettings& s) { s.carcassYieldPercent = 101; }},
        {"no stocking density", [](EconomicSettings& s) { s.stockingDensityKgPerM2 = 0; }},
        {"breast price alone", [](EconomicSettings& s) { s.breastMeatPricePerKg = 5; }},
        {"negative carcass price", [](EconomicSettings& s) { s.carcassPricePerKg = -2; }},
        {"no number", [](EconomicSettings& s) { s.fixedCostPerM2Year = std::nan(""); }},
    };
    for (const auto& c : cases) {
        EconomicSettings s;
        c.change(s);
        EXPECT_NE(CheckEconomicSettings(s), "") << c.what;
        const RunEconomics e = ComputeEconomics(s, flock());
        EXPECT_FALSE(e.valid) << c.what;
        EXPECT_NE(e.problem, "") << c.what;
    }
    EXPECT_EQ(CheckEconomicSettings(EconomicSettings{}), "");
    // A run with no live weight, or on the next line no age, cannot be valued even with good
    // settings.
    EXPECT_FALSE(ComputeEconomics(EconomicSettings{}, {40, 0, 4, 1.6, 0.6}).valid);
    EXPECT_FALSE(ComputeEconomics(EconomicSettings{}, {0, 2.5, 4, 1.6, 0.6}).valid);
    // No breast meat simulated: no cost per kg of it, but the rest is valued.
    const RunEconomics noBreast = ComputeEconomics(EconomicSettings{}, {40, 2.5, 4, 1.6, 0});
    EXPECT_TRUE(noBreast.valid);
    // The cost per kg is reported as 0 rather than the result of a division by zero.
    EXPECT_EQ(noBreast.feedCostPerKgBreast, 0);
}

}  // namespace
}  // namespace ruvezuv
