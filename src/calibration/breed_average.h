#pragma once
#include "model/model_state.h"

namespace ruvezuv {

// GrowthCurve[s][k] of both sexes (k 0..3) = the mean of the female-line and male-line breed values.
void findgomp(ModelState& m);

// True when the breed index addresses a slot of BreedCurveTable.
bool IsBreedSlot(int breed);

}  // namespace ruvezuv
