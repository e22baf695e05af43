#include "economics/economics.h"

#include <cmath>

namespace ruvezuv {
namespace {

constexpr double kDaysPerYear = 365;
// A bird that dies has on average lived, and eaten, through half of the flock's feed.
constexpr double kFeedShareOfBirdThatDies = 0.5;

bool isPercent(double v) {
    return v >= 0 && v <= 100;
}

bool isAmount(double v) {
    return std::isfinite(v) && v >= 0;
}

double revenuePerBird(const EconomicSettings& s, double liveKgSold, double breastKgSold) {
    if (!s.carcassPricePerKg)
        return liveKgSold * s.livePricePerKg;
    const double carcassKg = liveKgSold * s.carcassYieldPercent / 100;
    if (!s.breastMeatPricePerKg)
        return carcassKg * *s.carcassPricePerKg;
    const double breastSold = breastKgSold * s.breastMeatYieldPercent / 100;
    return breastSold * *s.breastMeatPricePerKg + (carcassKg - breastSold) * *s.carcassPricePerKg;
}

}  // namespace

RunEconomics UnvaluedRun(std::string problem) {
    RunEconomics e;
    e.problem = std::move(problem);
    return e;
}

std::string CheckEconomicSettings(const EconomicSettings& s) {
    if (!isAmount(s.chickCost) || !isAmount(s.livePricePerKg) || !isAmount(s.otherVariableCostPerBird) ||
        !isAmount(s.fixedCostPerM2Year))
        return "costs and prices must be numbers of 0 or more";
    if ((s.carcassPricePerKg && !isAmount(*s.carcassPricePerKg)) ||
        (s.breastMeatPricePerKg && !isAmount(*s.breastMeatPricePerKg)))
        return "costs and prices must be numbers of 0 or more";
    if (s.breastMeatPricePerKg && !s.carcassPricePerKg)
        return "a breast-meat price needs a carcass price for the rest of the carcass";
    if (!isPercent(s.carcassYieldPercent) || !isPercent(s.breastMeatYieldPercent))
        return "yields must lie within 0 to 100 %";
    if (!(s.mortalityPercent >= 0 && s.mortalityPercent < 100))
        return "mortality must be at least 0 and below 100 %";
    if (!(std::isfinite(s.stockingDensityKgPerM2) && s.stockingDensityKgPerM2 > 0))
        return "the stocking density must be above 0 kg per m2";
    if (!isAmount(s.daysBetweenFlocks))
        return "the days between flocks must be 0 or more";
    return {};
}

RunEconomics ComputeEconomics(const EconomicSettings& s, const EconomicInputs& run) {
    if (std::string fault = CheckEconomicSettings(s); !fault.empty())
        return UnvaluedRun("The economic settings cannot be used: " + fault + ".");
    if (!(run.liveWeightKg > 0 && run.ageDays > 0 && std::isfinite(run.liveWeightKg) &&
          std::isfinite(run.feedCostPerBird)))
        return UnvaluedRun("The run has no live weight or age to value.");
    RunEconomics e;
    e.valid = true;
    const double sold = 1 - s.mortalityPercent / 100;
    const double fed = sold + (1 - sold) * kFeedShareOfBirdThatDies;
    e.birdsSoldPerPlaced = sold;
    e.feedPerBirdKg = run.feedPerBirdKg * fed;
    e.feedCostPerBird = run.feedCostPerBird * fed;
    e.liveKgSoldPerBird = run.liveWeightKg * sold;
    e.breastMeatKgSoldPerBird = run.breastMeatKg * sold;
    e.feedCostPerKgLive = e.feedCostPerBird / e.liveKgSoldPerBird;
    e.feedCostPerKgBreast = e.breastMeatKgSoldPerBird > 0 ? e.feedCostPerBird / e.breastMeatKgSoldPerBird : 0;
    e.revenuePerBird = revenuePerBird(s, e.liveKgSoldPerBird, e.breastMeatKgSoldPerBird);
    e.marginOverFeedAndChickPerBird = e.revenuePerBird - e.feedCostPerBird - s.chickCost;
    e.marginPerBird = e.marginOverFeedAndChickPerBird - s.otherVariableCostPerBird;
    // The density is reached by the birds alive at slaughter.
    e.birdsPlacedPerM2 = s.stockingDensityKgPerM2 / run.liveWeightKg / sold;
    e.flocksPerYear = kDaysPerYear / (run.ageDays + s.daysBetweenFlocks);
    e.marginPerM2Year = e.marginPerBird * e.birdsPlacedPerM2 * e.flocksPerYear - s.fixedCostPerM2Year;
    return e;
}

}  // namespace ruvezuv
