#pragma once
#include "model/model_state.h"

namespace ruvezuv {

// Sum over the diets of cost per kg times kilograms eaten, in the cost unit per bird.
double FeedCostPerBird(const ModelState& m);

}  // namespace ruvezuv
