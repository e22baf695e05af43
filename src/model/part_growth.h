#pragma once
#include "model/model_state.h"

namespace ruvezuv {

// Distributes the day's gain of sex s over the 28 body parts.
void GrowParts(ModelState& m, Int16 s, Int16 d, double proteinBefore, double proteinGain, double a0,
               double e);

}  // namespace ruvezuv
