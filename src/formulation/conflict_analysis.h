#pragma once
#include <string>
#include <vector>

#include "formulation/conflict_types.h"
#include "formulation/limit_rows.h"

namespace ruvezuv {

struct ConflictReport {
    // The smallest set of limits found that cannot all hold together, irreducible: without any one of
    // them the others can. Names as in BindingLimit ("CP min", "Thr/Lys min", "Maize max"), in the order
    // nutrients, ratios, ingredients. Empty when the limits can hold.
    std::vector<std::string> conflict;
    std::vector<ConflictRelief> relief;  // kThorough only: one per limit of the conflict, in its order
};

// The limits come from the plan (nutrient and ratio bounds) and the library (inclusion limits). The
// work grows about linearly with the library: inclusion limits are column bounds, never rows, and
// they are taken in only as far as the specification's own limits do not conflict by themselves.
ConflictReport FindConflicts(const LimitPlan& plan, const IngredientLibrary& library,
                             ConflictSearch search = ConflictSearch::kThorough);

}  // namespace ruvezuv
