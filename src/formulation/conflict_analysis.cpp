#include "formulation/conflict_analysis.h"

#include <ClpSimplex.hpp>

namespace ruvezuv {
namespace {

constexpr double kPercent = 100;

// One limit as a row of its own: sum(a_i x_i) >= bound (isMin) or <= bound.
struct LimitRowBounds {
    std::string name;
    std::vector<double> a;
    double bound = 0;
    bool isMin = true;
};

std::vector<double> nutrientRow(const IngredientLibrary& library, std::size_t n) {
    std::vector<double> a;
    for (const Ingredient& ing : library.ingredients)
        a.push_back(ing.nutrients[n] / kPercent);
    return a;
}

std::vector<LimitRowBounds> limitRows(const LimitPlan& plan, const IngredientLibrary& library) {
    std::vector<LimitRowBounds> rows;
    for (std::size_t n = 0; n < plan.nutrientLow.size(); ++n) {
        if (plan.nutrientLow[n] > -kNoBound)
            rows.push_back(
                {plan.nutrientLabel[n] + " min", nutrientRow(library, n), plan.nutrientLow[n], true});
        if (plan.nutrientHigh[n] < kNoBound)
            rows.push_back(
                {plan.nutrientLabel[n] + " max", nutrientRow(library, n), plan.nutrientHigh[n], false});
    }
    for (const LimitRow& r : plan.ratioRows)
        rows.push_back({r.label + (r.isMin ? " min" : " max"), RatioRowCoefficients(r, library), 0, r.isMin});
    const std::size_t columns = library.ingredients.size();
    for (std::size_t c = 0; c < columns; ++c) {
        const Ingredient& ing = library.ingredients[c];
        std::vector<double> a(columns, 0);
        a[c] = 1;
        if (ing.minPercent > 0)
            rows.push_back({ing.name + " min", a, ing.minPercent, true});
        if (ing.maxPercent < kPercent)
            rows.push_back({ing.name + " max", a, ing.maxPercent, false});
    }
    return rows;
}

// The feasibility programme: inclusions 0..100 adding up to 100, one row per limit, no costs.
void load(ClpSimplex& lp, const std::vector<LimitRowBounds>& rows, std::size_t columns) {
    const int rowCount = 1 + static_cast<int>(rows.size());
    std::vector<CoinBigIndex> start{0};
    std::vector<int> index;
    std::vector<double> value, colLow(columns, 0), colHigh(columns, kPercent), cost(columns, 0);
    for (std::size_t c = 0; c < columns; ++c) {
        index.push_back(0);
        value.push_back(1);
        for (std::size_t r = 0; r < rows.size(); ++r)
            if (rows[r].a[c] != 0) {
                index.push_back(1 + static_cast<int>(r));
                value.push_back(rows[r].a[c]);
            }
        start.push_back(static_cast<CoinBigIndex>(index.size()));
    }
    std::vector<double> rowLow(static_cast<std::size_t>(rowCount), -kNoBound);
    std::vector<double> rowHigh(static_cast<std::size_t>(rowCount), kNoBound);
    rowLow[0] = kPercent;
    rowHigh[0] = kPercent;
    for (std::size_t r = 0; r < rows.size(); ++r)
        (rows[r].isMin ? rowLow : rowHigh)[1 + r] = rows[r].bound;
    lp.setLogLevel(0);
    lp.loadProblem(static_cast<int>(columns), rowCount, start.data(), index.data(), value.data(),
                   colLow.data(), colHigh.data(), cost.data(), rowLow.data(), rowHigh.data());
}

// With no costs every basis is dual feasible: after a limit is dropped or put back the dual simplex
// goes on from the basis the last solve ended with. The filter always starts from the slack basis of a
// fresh programme, so its answer still depends only on the specification.
bool feasible(ClpSimplex& lp) {
    lp.dual();
    return lp.isProvenOptimal();
}

void setActive(ClpSimplex& lp, const LimitRowBounds& row, int r, bool active) {
    if (row.isMin)
        lp.setRowLower(1 + r, active ? row.bound : -kNoBound);
    else
        lp.setRowUpper(1 + r, active ? row.bound : kNoBound);
}

}  // namespace

std::vector<std::string> FindConflicts(const LimitPlan& plan, const IngredientLibrary& library) {
    const std::vector<LimitRowBounds> rows = limitRows(plan, library);
    ClpSimplex lp;
    load(lp, rows, library.ingredients.size());
    lp.allSlackBasis(true);
    if (feasible(lp))
        return {};
    // Deletion filter: a limit whose removal leaves the rest infeasible is not needed for the conflict
    // and stays removed; what remains is a set of limits that cannot all hold, each one necessary.
    std::vector<bool> kept(rows.size(), true);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        setActive(lp, rows[r], static_cast<int>(r), false);
        if (!feasible(lp)) {
            kept[r] = false;
        } else {
            setActive(lp, rows[r], static_cast<int>(r), true);
        }
    }
    std::vector<std::string> conflicts;
    for (std::size_t r = 0; r < rows.size(); ++r)
        if (kept[r])
            conflicts.push_back(rows[r].name);
    return conflicts;
}

}  // namespace ruvezuv
