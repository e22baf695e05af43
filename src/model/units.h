#pragma once
#include "model/model_state.h"

namespace ruvezuv {

// Direction 1 converts a displayed value into the model unit (value x factor), any other direction
// back (value / factor). One kilogram is 2.205 pounds throughout. An unknown unit choice has factor 0.
double ConvertWeight(const ModelState& m, Int16 direction, double value);
double ConvertEnergy(const ModelState& m, Int16 direction, double value);
double ConvertCost(const ModelState& m, Int16 direction, double value);

}  // namespace ruvezuv
