#pragma once
#include "trial/trial_context.h"

namespace ruvezuv {

// "Grid Search" (gridSearchButton): scales the energy and the other nutrients of every diet over a 21 x 21
// grid, then lowers each diet's amino acids step by step while the fit does not get worse.
// Refuses trial figures that cannot be a trial's (a message, nothing changes) before it searches.
void GridSearchClicked(TrialContext& ctx);

// The 441-point grid over GridBaseDiet. Every point goes into the trace (objective, energy step,
// protein step), written to Settings::gridSearchTracePath at the end; when it cannot be written the
// search keeps its result and says once that no trace was written.
void GridSearch(TrialContext& ctx);

// The amino-acid reduction search from the best grid point, and the diets in growthResultTable.
void aminolevel(TrialContext& ctx);

}  // namespace ruvezuv
