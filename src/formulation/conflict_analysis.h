#pragma once
#include <string>
#include <vector>

#include "formulation/limit_rows.h"

namespace ruvezuv {

// A smallest set of limits that cannot all hold together (moving any one of them removes this
// conflict), from nutrient and ratio bounds and ingredient inclusion limits. Names as in BindingLimit
// ("CP min", "Maize max"), in the order nutrients, ratios, ingredients. Empty when the limits can hold.
std::vector<std::string> FindConflicts(const LimitPlan& plan, const IngredientLibrary& library);

}  // namespace ruvezuv
