#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "formulation/formulation.h"

namespace ruvezuv {

// A specification turned into rows of the linear programme. Levels are sum(a_i x_i) / 100 with x_i the
// inclusion in per cent; a ratio A/B >= r is kept linear as sum((A_i - r B_i) x_i) / 100 >= 0; the
// electrolyte balance is sum(EB_i x_i) / 100 in mEq/kg; a group's share is sum(x_i) over its members.
enum class RowKind { kRatio, kBalance, kGroup };
struct LimitRow {
    std::string label;  // "Thr/Lys", "EB", "Animal protein (group)"
    RowKind kind = RowKind::kRatio;
    std::size_t nutrient = 0;  // kRatio: library column of the numerator
    std::size_t per = 0;       // kRatio: library column of the denominator
    double ratio = 0;          // kRatio: the ratio's bound
    std::string group;         // kGroup: the group's name as the library spells it
    double bound = 0;          // kBalance, kGroup: the limit
    bool isMin = true;         // one row per bound
};
struct LimitPlan {
    // Per library nutrient: the tightest min and max (none: -inf / +inf).
    std::vector<double> nutrientLow;
    std::vector<double> nutrientHigh;
    std::vector<std::string> nutrientLabel;
    std::vector<LimitRow> ratioRows;  // ratios, the electrolyte balance and groups, one row per bound
};

inline constexpr double kNoBound = 1.7976931348623157e308;  // COIN_DBL_MAX

LimitPlan PlanLimits(const FeedSpecification& spec, const IngredientLibrary& library);

// The coefficients of one such row over the ingredients (per unit of inclusion in per cent).
std::vector<double> RatioRowCoefficients(const LimitRow& row, const IngredientLibrary& library);
// Na + K - Cl of each ingredient in mEq/kg, divided by 100 (the library has Na, K and Cl).
std::vector<double> ElectrolyteBalanceCoefficients(const IngredientLibrary& library);
// The row's right-hand side: 0 for a ratio, else the limit.
inline double RowBound(const LimitRow& row) {
    return row.kind == RowKind::kRatio ? 0 : row.bound;
}

}  // namespace ruvezuv
