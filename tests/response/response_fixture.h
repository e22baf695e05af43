#pragma once
#include <functional>

#include "response/response_run.h"

namespace ruvezuv::response::testing {

// The breeder's digestible specification of data/README.md (starter, grower, finisher) on the Ross 308
// potential, mixed flock, house at the comfort temperatures, run to day 42.
ResponseInputs SpecificationRun();

// What a run gave by day `day`, for comparisons between runs.
struct Outcome {
    double gain = 0;    // g live weight gained by the mean bird
    double intake = 0;  // g feed eaten by the mean bird
    double feedToGain = 0;
    double breastYield = 0;  // breast meat over live weight, mean bird
};
Outcome OutcomeOf(const ResponseRun& run, int day);
Outcome RunOutcome(const ResponseInputs& inputs, int day = 42);

// Applies a change to every diet's values.
ResponseInputs WithDiets(ResponseInputs inputs, const std::function<void(DietValues&)>& change);

}  // namespace ruvezuv::response::testing
