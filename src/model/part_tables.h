#pragma once
#include "model/model_state.h"

namespace ruvezuv {

// Part names and curves, breast and leg adjustments, default growth curve of an uncalibrated
// Location, and the baseline tables.
void BuildPartTables(ModelState& m);

// The last part of BuildPartTables alone: the baseline share and weight tables from PartCurve.
void BuildBaselineTables(ModelState& m);

}  // namespace ruvezuv
