#pragma once
#include "mainwin/app_context.h"

namespace ruvezuv {

// "Calculate with Diets in Grid" (Command1).
void CalculateRun(AppContext& ctx);

// Reads the diet programme from the diet table into the model state.
void DIETIN(AppContext& ctx);

// Feed conversion by sex (SexFeedToGain).
void feedgaincalc(ModelState& m);

// The eleven history values of the run, recorded with RecordRun.
void SavetoGrid(AppContext& ctx);

}  // namespace ruvezuv
