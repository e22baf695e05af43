#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "formulation/formulation.h"

namespace ruvezuv {

// A specification turned into rows of the linear programme. Levels are sum(a_i x_i) / 100 with x_i the
// inclusion in per cent; a ratio A/B >= r is kept linear as sum((A_i - r B_i) x_i) / 100 >= 0.
struct LimitRow {
    std::string label;         // "Lys" or "Thr/Lys"
    std::size_t nutrient = 0;  // library column of the nutrient (the numerator of a ratio)
    bool isRatio = false;
    std::size_t per = 0;  // library column of the denominator
    double ratio = 0;     // the ratio's bound
    bool isMin = true;    // ratio rows: one row per bound
};

struct LimitPlan {
    // Per library nutrient: the tightest min and max (none: -inf / +inf).
    std::vector<double> nutrientLow;
    std::vector<double> nutrientHigh;
    std::vector<std::string> nutrientLabel;
    std::vector<LimitRow> ratioRows;
};

inline constexpr double kNoBound = 1.7976931348623157e308;  // COIN_DBL_MAX

LimitPlan PlanLimits(const FeedSpecification& spec, const IngredientLibrary& library);

// The coefficients of one ratio row over the ingredients, divided by 100.
std::vector<double> RatioRowCoefficients(const LimitRow& row, const IngredientLibrary& library);

}  // namespace ruvezuv
