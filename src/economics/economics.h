#pragma once
#include <optional>
#include <string>

namespace ruvezuv {

// What a flock costs and earns, per Location. Money is in the currency of the diet table's feed cost;
// weights in kilograms and areas in square metres whatever units the main window shows. The defaults
// are round figures of a typical broiler house, to be replaced by the farm's own.
struct EconomicSettings {
    double chickCost = 0.40;       // per day-old chick placed
    double livePricePerKg = 1.10;  // per kg live weight sold
    // Sold as carcass: carcass kg = live kg x carcassYieldPercent / 100 at carcassPricePerKg, in place
    // of the live price. Not set: sold alive.
    std::optional<double> carcassPricePerKg;
    double carcassYieldPercent = 73;
    // Breast meat sold apart from the rest of the carcass (needs a carcass price): breast meat kg = the
    // model's breast meat x breastMeatYieldPercent / 100 (trim and deboning losses) at this price, the
    // rest of the carcass at the carcass price.
    std::optional<double> breastMeatPricePerKg;
    double breastMeatYieldPercent = 100;
    double mortalityPercent = 4;             // of chicks placed; a bird that dies has eaten half the feed
    double stockingDensityKgPerM2 = 38;      // live weight per m2 of house at slaughter
    double daysBetweenFlocks = 14;           // clean-out and empty days between slaughter and placement
    double fixedCostPerM2Year = 20;          // house, equipment, labour: per m2 per year
    double otherVariableCostPerBird = 0.10;  // per bird placed: heating, litter, vaccines, catching
};

// Empty when the settings can be used, else what is wrong (a negative price, a yield or mortality
// outside 0..100, no stocking density, a breast-meat price without a carcass price).
std::string CheckEconomicSettings(const EconomicSettings& settings);

// The figures of one finished run the economics need, per bird sold (the simulated bird).
struct EconomicInputs {
    double ageDays = 0;          // slaughter age, with the fraction of the last day
    double liveWeightKg = 0;     // live weight at slaughter
    double feedPerBirdKg = 0;    // feed eaten over the run
    double feedCostPerBird = 0;  // cost of that feed
    double breastMeatKg = 0;     // breast meat at slaughter
};

// Per bird placed unless said otherwise: mortality spreads the cost of the birds that die over the
// birds sold. Not valid (with the reason) when the settings are unusable or the run has no weight.
struct RunEconomics {
    bool valid = false;
    std::string problem;
    double birdsSoldPerPlaced = 0;
    double feedPerBirdKg = 0;  // survivors' feed plus half a bird's feed for each that died
    double feedCostPerBird = 0;
    double liveKgSoldPerBird = 0;
    double breastMeatKgSoldPerBird = 0;
    double feedCostPerKgLive = 0;    // feed cost per kg live weight sold
    double feedCostPerKgBreast = 0;  // feed cost per kg breast meat (the model's, before yield)
    double revenuePerBird = 0;
    double marginOverFeedAndChickPerBird = 0;  // revenue - feed - chick
    double marginPerBird = 0;                  // ... - other variable cost
    double birdsPlacedPerM2 = 0;
    double flocksPerYear = 0;    // 365 / (age + days between flocks)
    double marginPerM2Year = 0;  // marginPerBird x birds per m2 x flocks per year - fixed cost
};

RunEconomics ComputeEconomics(const EconomicSettings& settings, const EconomicInputs& run);

// Economics that are not valid, saying why (a run that did not complete is not valued).
RunEconomics UnvaluedRun(std::string problem);

}  // namespace ruvezuv
