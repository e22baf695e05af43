#pragma once
#include "trial/trial_context.h"

namespace ruvezuv {

// Lays out ingredientResultTable and writes the revised matrix values of the ingredients of the last
// analysis, reading each ingredient's increases back from growthResultTable as shown there.
void fillResult(TrialContext& ctx);

// "Enter the Dose then Click Here" (evaluateDoseButton): the tested product's matrix values, the
// feed-weighted mean rise of each nutrient over the diets divided by the dose.
void EvaluateDose(TrialContext& ctx);

// A click in newIngredientNameBox / doseBox empties a box that still shows its placeholder.
void NameBoxClicked(TrialForm& form);
void DoseBoxClicked(TrialForm& form);
// A key released in doseBox: the dose changed, so evaluateDoseButton is the button to press next.
void DoseKeyReleased(TrialForm& form);

}  // namespace ruvezuv
