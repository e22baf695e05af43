#pragma once
#include <string>

#include "model/model_state.h"

namespace ruvezuv {

inline constexpr int kTrialMaxIngredientNumber = 30;  // ingredient numbers of the matrix file: 1..30
inline constexpr int kTrialMatrixColumns = 18;        // matrix columns 0..17 of a file line
inline constexpr int kTrialIngredientRows = 4;        // ingredient rows 1..4 of ingredientTable

// The trial evaluation's program-wide record: created empty at start-up and kept until the program
// ends, so it survives closing and reopening the trial window. SelectedIngredient is shared with the
// enzyme set-up, whose selection rows use the same ingredient numbers.
struct TrialState {
    Arr2<double, 31, 21> TrialMatrix{};  // [ingredient][column]; columns 0..17 read from the file
    Arr<std::string, 31> TrialIngredientNames{};
    Arr<Int16, 6> SelectedIngredient{};               // [ingredient row 1..4]: list position + 1, 0 = none
    Arr<Int16, 21> AnalysisIngredient{};              // slots 1..k: the ingredients of the last analysis
    Int16 AnalysisCount = 0;                          // k of the last analysis that ran
    Arr3<double, 6, 9, 15> IngredientContribution{};  // [diet][row][nutrient], % of the diet
    Arr2<double, 6, 21> ControlDiet{};                // [diet][nutrient 1..14], energy in kcal/kg
    Arr2<double, 6, 122> MainGridNutrients{};         // [diet][nutrient 1..14] as shown at window load
    Arr<double, 4> TrialTarget{};  // 0 best grid-search objective, 1 weight kg, 2 feed:gain, 3 age
    Arr<double, 11> TrialFit{};    // slot 2r - 1 energy, 2r protein increase of row r, tenths of a %
    double BestTrialObjective = 0;
    Arr<double, 4> TrialOutcome{};       // 0 reference objective, 1 weight kg, 2 feed:gain, 3 age
    Arr2<double, 7, 21> AdjustedDiet{};  // [diet][nutrient 1..14] at the best point, kcal/kg
    Arr2<double, 6, 17> GridBaseDiet{};  // [diet][nutrient 1..16] the grid search scales
};

}  // namespace ruvezuv
