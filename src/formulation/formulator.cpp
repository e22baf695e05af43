#include <ClpSimplex.hpp>

#include <cmath>

#include "formulation/conflict_analysis.h"
#include "formulation/formulation.h"
#include "formulation/limit_rows.h"

namespace ruvezuv {
namespace {

constexpr int kSumRow = 0;
constexpr double kPercent = 100;
// A limit counts as binding when the optimum lies on it to this relative accuracy.
constexpr double kBindingTolerance = 1e-7;

bool onBound(double activity, double bound) {
    return bound > -kNoBound && bound < kNoBound &&
           std::fabs(activity - bound) <= kBindingTolerance * (1 + std::fabs(bound));
}

}  // namespace

struct Formulator::Impl {
    IngredientLibrary library;
    ClpSimplex lp;
    int fixedRows = 0;  // the sum row and one row per library nutrient; ratio rows follow
    bool nameConflicts = true;
    ConflictSearch conflictSearch = ConflictSearch::kThorough;

    explicit Impl(const IngredientLibrary& lib) : library(lib) {
        lp.setLogLevel(0);
        buildBaseModel();
    }

    // Columns: the inclusions in per cent within the library's limits, costed per tonne of feed.
    // Rows: the inclusions add up to 100; each nutrient's level, free until a specification limits it.
    void buildBaseModel() {
        const int columns = static_cast<int>(library.ingredients.size());
        const std::size_t nutrients = library.nutrientNames.size();
        fixedRows = 1 + static_cast<int>(nutrients);
        std::vector<CoinBigIndex> start{0};
        std::vector<int> index;
        std::vector<double> value, colLow, colHigh, cost;
        for (const Ingredient& ing : library.ingredients) {
            index.push_back(kSumRow);
            value.push_back(1);
            for (std::size_t n = 0; n < nutrients; ++n)
                if (ing.nutrients[n] != 0) {
                    index.push_back(1 + static_cast<int>(n));
                    value.push_back(ing.nutrients[n] / kPercent);
                }
            start.push_back(static_cast<CoinBigIndex>(index.size()));
            colLow.push_back(ing.minPercent);
            colHigh.push_back(ing.maxPercent);
            cost.push_back(ing.pricePerTonne / kPercent);
        }
        std::vector<double> rowLow(static_cast<std::size_t>(fixedRows), -kNoBound);
        std::vector<double> rowHigh(static_cast<std::size_t>(fixedRows), kNoBound);
        rowLow[kSumRow] = kPercent;
        rowHigh[kSumRow] = kPercent;
        lp.loadProblem(columns, fixedRows, start.data(), index.data(), value.data(), colLow.data(),
                       colHigh.data(), cost.data(), rowLow.data(), rowHigh.data());
    }

    void applyPlan(const LimitPlan& plan) {
        for (std::size_t n = 0; n < plan.nutrientLow.size(); ++n)
            lp.setRowBounds(1 + static_cast<int>(n), plan.nutrientLow[n], plan.nutrientHigh[n]);
        const int extra = lp.numberRows() - fixedRows;
        if (extra > 0) {
            std::vector<int> which;
            for (int r = fixedRows; r < lp.numberRows(); ++r)
                which.push_back(r);
            lp.deleteRows(extra, which.data());
        }
        const int columns = static_cast<int>(library.ingredients.size());
        std::vector<int> colIndex;
        colIndex.reserve(static_cast<std::size_t>(columns));
        for (int c = 0; c < columns; ++c)
            colIndex.push_back(c);
        for (const LimitRow& row : plan.ratioRows) {
            const std::vector<double> a = RatioRowCoefficients(row, library);
            lp.addRow(columns, colIndex.data(), a.data(), row.isMin ? 0 : -kNoBound,
                      row.isMin ? kNoBound : 0);
        }
    }

    Formulation optimum(const LimitPlan& plan) const {
        Formulation f;
        f.feasible = true;
        const double* x = lp.primalColumnSolution();
        const double* rowDual = lp.dualRowSolution();
        const double* reducedCost = lp.dualColumnSolution();
        const std::size_t columns = library.ingredients.size();
        f.inclusionPercent.assign(x, x + columns);
        f.nutrientLevels.assign(library.nutrientNames.size(), 0);
        for (std::size_t c = 0; c < columns; ++c) {
            const Ingredient& ing = library.ingredients[c];
            f.costPerTonne = f.costPerTonne + ing.pricePerTonne * x[c] / kPercent;
            for (std::size_t n = 0; n < ing.nutrients.size(); ++n)
                f.nutrientLevels[n] = f.nutrientLevels[n] + ing.nutrients[n] * x[c] / kPercent;
        }
        for (std::size_t n = 0; n < plan.nutrientLow.size(); ++n) {
            const double level = f.nutrientLevels[n];
            const double dual = rowDual[1 + n];
            if (onBound(level, plan.nutrientLow[n]) && dual >= 0)
                f.binding.push_back({plan.nutrientLabel[n] + " min", dual});
            else if (onBound(level, plan.nutrientHigh[n]))
                f.binding.push_back({plan.nutrientLabel[n] + " max", dual});
        }
        for (std::size_t r = 0; r < plan.ratioRows.size(); ++r) {
            const LimitRow& row = plan.ratioRows[r];
            const double per = f.nutrientLevels[row.per];
            const double gap = f.nutrientLevels[row.nutrient] - row.ratio * per;
            if (std::fabs(gap) <= kBindingTolerance * (1 + std::fabs(f.nutrientLevels[row.nutrient])))
                // Raising the ratio by dr moves the row's right-hand side by dr times the denominator.
                f.binding.push_back({row.label + (row.isMin ? " min" : " max"),
                                     rowDual[static_cast<std::size_t>(fixedRows) + r] * per});
        }
        for (std::size_t c = 0; c < columns; ++c) {
            const Ingredient& ing = library.ingredients[c];
            if (ing.minPercent > 0 && onBound(x[c], ing.minPercent) && reducedCost[c] >= 0)
                f.binding.push_back({ing.name + " min", reducedCost[c]});
            else if (ing.maxPercent < kPercent && onBound(x[c], ing.maxPercent))
                f.binding.push_back({ing.name + " max", reducedCost[c]});
        }
        return f;
    }

    Formulation formulate(const FeedSpecification& spec) {
        if (std::string fault = CheckFeedSpecification(spec, library); !fault.empty()) {
            Formulation f;
            f.error = fault;
            return f;
        }
        const LimitPlan plan = PlanLimits(spec, library);
        applyPlan(plan);
        // Every solve starts from the slack basis: the answer does not depend on earlier calls.
        lp.allSlackBasis(true);
        lp.dual();
        if (lp.isProvenOptimal())
            return optimum(plan);
        Formulation f;
        if (lp.isProvenPrimalInfeasible() || lp.problemStatus() == 1) {
            if (nameConflicts) {
                ConflictReport report = FindConflicts(plan, library, conflictSearch);
                f.conflicts = std::move(report.conflict);
                f.conflictRelief = std::move(report.relief);
            }
            return f;
        }
        f.error = "the solver stopped without an answer (status " + std::to_string(lp.problemStatus()) + ")";
        return f;
    }
};

Formulator::Formulator(const IngredientLibrary& library) : impl_(std::make_unique<Impl>(library)) {}
Formulator::~Formulator() = default;

Formulation Formulator::formulate(const FeedSpecification& spec) {
    return impl_->formulate(spec);
}

void Formulator::setNameConflicts(bool on) {
    impl_->nameConflicts = on;
}

void Formulator::setConflictSearch(ConflictSearch search) {
    impl_->conflictSearch = search;
}

const IngredientLibrary& Formulator::library() const {
    return impl_->library;
}

}  // namespace ruvezuv
