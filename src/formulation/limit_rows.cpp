#include "formulation/limit_rows.h"

#include <algorithm>

namespace ruvezuv {

LimitPlan PlanLimits(const FeedSpecification& spec, const IngredientLibrary& library) {
    const std::size_t n = library.nutrientNames.size();
    LimitPlan plan;
    plan.nutrientLow.assign(n, -kNoBound);
    plan.nutrientHigh.assign(n, kNoBound);
    plan.nutrientLabel = library.nutrientNames;
    for (const NutrientLimit& limit : spec.limits) {
        const std::size_t column = *library.nutrientColumn(limit.nutrient);
        if (limit.per.empty()) {
            if (limit.min)
                plan.nutrientLow[column] = std::max(plan.nutrientLow[column], *limit.min);
            if (limit.max)
                plan.nutrientHigh[column] = std::min(plan.nutrientHigh[column], *limit.max);
            continue;
        }
        LimitRow row;
        row.nutrient = column;
        row.isRatio = true;
        row.per = *library.nutrientColumn(limit.per);
        row.label = library.nutrientNames[row.nutrient] + "/" + library.nutrientNames[row.per];
        if (limit.min) {
            row.ratio = *limit.min;
            row.isMin = true;
            plan.ratioRows.push_back(row);
        }
        if (limit.max) {
            row.ratio = *limit.max;
            row.isMin = false;
            plan.ratioRows.push_back(row);
        }
    }
    return plan;
}

std::vector<double> RatioRowCoefficients(const LimitRow& row, const IngredientLibrary& library) {
    std::vector<double> a;
    a.reserve(library.ingredients.size());
    for (const Ingredient& ing : library.ingredients)
        a.push_back((ing.nutrients[row.nutrient] - row.ratio * ing.nutrients[row.per]) / 100);
    return a;
}

}  // namespace ruvezuv
