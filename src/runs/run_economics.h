#pragma once
#include "economics/economics.h"
#include "model/model_state.h"

namespace ruvezuv {

// The economic inputs of the last run of the model: age and live weight of the run's sex at the end,
// the feed eaten of every diet at its typed cost, and breast meat at slaughter (the last day's parts
// cut to the fraction of the day lived, as the live weight is).
EconomicInputs EconomicInputsOf(const ModelState& afterRun);

// The survivor's feed day by day and the feeds in the order eaten, for the feed of the birds that die.
FeedByDay FeedByDayOf(const ModelState& afterRun);

inline RunEconomics ComputeEconomics(const EconomicSettings& settings, const ModelState& afterRun) {
    const FeedByDay byDay = FeedByDayOf(afterRun);
    return ComputeEconomics(settings, EconomicInputsOf(afterRun), &byDay);
}

}  // namespace ruvezuv
