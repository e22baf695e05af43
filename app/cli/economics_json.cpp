#include "cli/economics_json.h"

namespace ruvezuv::cli {
namespace {

nlohmann::json optionalNumber(const std::optional<double>& v) {
    return v ? nlohmann::json(*v) : nlohmann::json(nullptr);
}

}  // namespace

nlohmann::json EconomicsJson(const RunEconomics& e) {
    if (!e.valid)
        return {{"valid", false}, {"problem", e.problem}};
    return {{"valid", true},
            {"birdsSoldPerPlaced", e.birdsSoldPerPlaced},
            {"deadBirdFeedShare", e.deadBirdFeedShare},
            {"feedPerBirdKg", e.feedPerBirdKg},
            {"feedCostPerBird", e.feedCostPerBird},
            {"feedCostPerBirdSold", e.feedCostPerBirdSold},
            {"liveKgSoldPerBird", e.liveKgSoldPerBird},
            {"breastMeatKgSoldPerBird", e.breastMeatKgSoldPerBird},
            {"feedCostPerKgLive", e.feedCostPerKgLive},
            {"feedCostPerKgBreast", e.feedCostPerKgBreast},
            {"revenuePerBird", e.revenuePerBird},
            {"marginOverFeedAndChickPerBird", e.marginOverFeedAndChickPerBird},
            {"timeCostPerBird", e.timeCostPerBird},
            {"processingCostPerBird", e.processingCostPerBird},
            {"marginPerBird", e.marginPerBird},
            {"marginPerBirdSold", e.marginPerBirdSold},
            {"birdsPlacedPerM2", e.birdsPlacedPerM2},
            {"flocksPerYear", e.flocksPerYear},
            {"marginPerM2Year", e.marginPerM2Year}};
}

nlohmann::json EconomicSettingsJson(const EconomicSettings& s) {
    return {{"chickCost", s.chickCost},
            {"livePricePerKg", s.livePricePerKg},
            {"carcassPricePerKg", optionalNumber(s.carcassPricePerKg)},
            {"carcassYieldPercent", s.carcassYieldPercent},
            {"breastMeatPricePerKg", optionalNumber(s.breastMeatPricePerKg)},
            {"breastMeatYieldPercent", s.breastMeatYieldPercent},
            {"mortalityPercent", s.mortalityPercent},
            {"stockingDensityKgPerM2", s.stockingDensityKgPerM2},
            {"daysBetweenFlocks", s.daysBetweenFlocks},
            {"fixedCostPerM2Year", s.fixedCostPerM2Year},
            {"otherVariableCostPerBird", s.otherVariableCostPerBird},
            {"heatingCostPerBirdDay", s.heatingCostPerBirdDay},
            {"labourCostPerBirdDay", s.labourCostPerBirdDay},
            {"housingCostPerBirdDay", s.housingCostPerBirdDay},
            {"processingCostPerBird", s.processingCostPerBird},
            {"mortalityByWeekPercent", s.mortalityByWeekPercent},
            {"currency", s.currency}};
}

}  // namespace ruvezuv::cli
