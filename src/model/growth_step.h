#pragma once
#include "model/model_state.h"

namespace ruvezuv {

// Run initialisation before day 1: protein-fraction table and amino-acid coefficients.
void InitialiseRun(ModelState& m);

// Advances sex m.SimSex by one day. diet may be lowered to DietCount. Failure through RunFailed.
void GrowOneDay(ModelState& m, Int16 day, Int16& diet, Int16& iterationCounter);

// Protein needed per kcal of the day's energy requirement for a trial gain; sets AminoAcidAvailability.
double ProteinPerEnergy(ModelState& m, Int16 day, double gain, double costFactor, double maintenance);

}  // namespace ruvezuv
