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
        if (!limit.group.empty() || IsDerivedBalance(limit, library)) {
            LimitRow row;
            row.kind = limit.group.empty() ? RowKind::kBalance : RowKind::kGroup;
            row.group = limit.group.empty() ? std::string() : *LibraryGroupName(library, limit.group);
            row.label = limit.group.empty() ? std::string(kElectrolyteBalance) : row.group + " (group)";
            for (const auto& [bound, isMin] : {std::pair{limit.min, true}, std::pair{limit.max, false}})
                if (bound) {
                    row.bound = *bound;
                    row.isMin = isMin;
                    plan.ratioRows.push_back(row);
                }
            continue;
        }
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
        row.kind = RowKind::kRatio;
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
    if (row.kind == RowKind::kBalance)
        return ElectrolyteBalanceCoefficients(library);
    std::vector<double> a;
    a.reserve(library.ingredients.size());
    for (const Ingredient& ing : library.ingredients)
        if (row.kind == RowKind::kGroup)
            a.push_back(SameGroup(ing.group, row.group) ? 1 : 0);
        else
            a.push_back((ing.nutrients[row.nutrient] - row.ratio * ing.nutrients[row.per]) / 100);
    return a;
}

std::vector<double> ElectrolyteBalanceCoefficients(const IngredientLibrary& library) {
    // Milliequivalents per kilogram from per cent: 10,000 mg/kg per per cent over the mass of one
    // milliequivalent, 22.99 mg of sodium, 39.10 mg of potassium, 35.45 mg of chloride (standard
    // atomic masses, monovalent ions); the balance Na + K - Cl after Mongin 1981 (Proc. Nutr. Soc. 40,
    // 285-294, dietary electrolyte balance of poultry feeds).
    constexpr double kSodium = 10000 / 22.99;
    constexpr double kPotassium = 10000 / 39.10;
    constexpr double kChloride = 10000 / 35.45;
    const std::size_t na = *library.nutrientColumn("Na");
    const std::size_t k = *library.nutrientColumn("K");
    const std::size_t cl = *library.nutrientColumn("Cl");
    std::vector<double> a;
    a.reserve(library.ingredients.size());
    for (const Ingredient& ing : library.ingredients)
        a.push_back(
            (kSodium * ing.nutrients[na] + kPotassium * ing.nutrients[k] - kChloride * ing.nutrients[cl]) /
            100);
    return a;
}

}  // namespace ruvezuv
