#pragma once
#include "model/model_state.h"

namespace ruvezuv {

// The share of the last simulated day (FinalDay) the flock lived: the run cuts that day's live weight
// and intake to it. 1 for a run that ended with a whole day; 0 when the target was met at the end of
// the day before (the last day's live weight is the previous day's).
double LastDayFraction(const ModelState& m);

// A part table slot (1..kPartSum) of a sex (0 the flock) at slaughter, in grams: the last day's part
// interpolated between the day before and the last day with the same fraction as the live weight,
// so that the parts are those of the bird sold.
double PartAtSlaughter(const ModelState& m, int sex, int part);

}  // namespace ruvezuv
