#pragma once
#include "trial/trial_context.h"

namespace ruvezuv {

// Lays out GridResult and writes the revised matrix values of the ingredients of the last analysis,
// reading each ingredient's increases back from GridOutcome as shown there.
void fillResult(TrialContext& ctx);

// "Enter the Dose then Click Here" (Command1): the tested product's matrix values, the feed-weighted
// mean rise of each nutrient over the diets divided by the dose.
void EvaluateDose(TrialContext& ctx);

// A click in Text2 / Text3 empties a box that still shows its placeholder.
void NameBoxClicked(TrialForm& form);
void DoseBoxClicked(TrialForm& form);
// A key released in Text3: the dose changed, so Command1 is the button to press next.
void DoseKeyReleased(TrialForm& form);

}  // namespace ruvezuv
