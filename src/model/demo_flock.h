#pragma once
#include "model/model_state.h"

namespace ruvezuv {

// Built-in demonstration flock: a mixed flock of one modern breed (both sexes from the breed table)
// on a three-diet corn-soybean programme (starter, grower, finisher), to 2.5 kg live weight, with
// total amino acids, kg / kcal per kg / cost per kg units and the reference house temperatures.
// Leaves the state ready for RunSimulation (body-part tables built, RunFailed cleared).
inline constexpr Int16 kDemoBreed = 12;
void SetUpDemonstrationFlock(ModelState& m);

}  // namespace ruvezuv
