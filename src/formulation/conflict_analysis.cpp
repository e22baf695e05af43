#include "formulation/conflict_analysis.h"

#include <ClpSimplex.hpp>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace ruvezuv {
namespace {

constexpr double kPercent = 100;
// The exact search for a smaller conflict tries at most this many sets on a library of 20 ingredients;
// on larger libraries, whose solves take longer, proportionally fewer (never below kFewestExactTries).
constexpr double kExactWork = 4000;
constexpr int kMostExactTries = 200;
constexpr int kFewestExactTries = 20;

// One limit that can be dropped: a row's lower or upper bound (a nutrient or ratio limit) or a
// column's (an ingredient's inclusion limit).
struct Limit {
    std::string name;
    bool onColumn = false;
    bool isMin = true;
    int index = 0;  // row or column of the programme
    double bound = 0;
};

using Selection = std::vector<bool>;  // one per Limit: held or dropped

// The feasibility programme: inclusions 0..100 adding up to 100, a row per limited nutrient and per
// ratio limit, no costs; a limit dropped is its row's or column's bound opened.
class Probe {
public:
    Probe(const LimitPlan& plan, const IngredientLibrary& library) {
        collect(plan, library);
        load(plan, library);
        held_.assign(limits_.size(), false);
        lp_.allSlackBasis(true);
    }

    const std::vector<Limit>& limits() const { return limits_; }
    std::size_t specificationLimits() const { return specificationLimits_; }
    bool isSpecification(std::size_t i) const { return i < specificationLimits_; }

    // Whether the limits selected can all hold together.
    bool feasible(const Selection& on) {
        for (std::size_t i = 0; i < limits_.size(); ++i)
            if (on[i] != held_[i])
                apply(i, on[i]);
        // From the slack basis every time: a warm start after limits are dropped can end on a stale
        // basis that reports "cannot hold" wrongly, and a fresh start makes each answer depend on the
        // selection alone.
        lp_.allSlackBasis(true);
        lp_.dual();
        if (lp_.isProvenPrimalInfeasible())
            return false;
        if (lp_.isProvenOptimal() && holds())
            return true;
        // A numerical stop, or a point that breaks a limit: the primal simplex decides.
        lp_.allSlackBasis(true);
        lp_.primal();
        return lp_.isProvenOptimal() && holds();
    }

private:
    std::vector<Limit> limits_;
    std::size_t specificationLimits_ = 0;
    Selection held_;
    ClpSimplex lp_;

    // Whether the solution meets every bound of the programme as it stands.
    bool holds() const {
        constexpr double kSlack = 1e-7;
        const auto within = [](double v, double low, double high) {
            return v >= low - kSlack * (1 + std::fabs(low)) && v <= high + kSlack * (1 + std::fabs(high));
        };
        const double* x = lp_.getColSolution();
        const double* colLow = lp_.getColLower();
        const double* colHigh = lp_.getColUpper();
        for (int c = 0; c < lp_.getNumCols(); ++c)
            if (!within(x[c], colLow[c], colHigh[c]))
                return false;
        const double* activity = lp_.getRowActivity();
        const double* rowLow = lp_.getRowLower();
        const double* rowHigh = lp_.getRowUpper();
        for (int r = 0; r < lp_.getNumRows(); ++r)
            if (!within(activity[r], rowLow[r], rowHigh[r]))
                return false;
        return true;
    }

    void collect(const LimitPlan& plan, const IngredientLibrary& library) {
        for (std::size_t n = 0; n < plan.nutrientLow.size(); ++n) {
            const int row = 1 + static_cast<int>(n);
            if (plan.nutrientLow[n] > -kNoBound)
                limits_.push_back({plan.nutrientLabel[n] + " min", false, true, row, plan.nutrientLow[n]});
            if (plan.nutrientHigh[n] < kNoBound)
                limits_.push_back({plan.nutrientLabel[n] + " max", false, false, row, plan.nutrientHigh[n]});
        }
        const int firstRatioRow = 1 + static_cast<int>(plan.nutrientLow.size());
        for (std::size_t r = 0; r < plan.ratioRows.size(); ++r) {
            const LimitRow& row = plan.ratioRows[r];
            limits_.push_back({row.label + (row.isMin ? " min" : " max"), false, row.isMin,
                               firstRatioRow + static_cast<int>(r), RowBound(row)});
        }
        specificationLimits_ = limits_.size();
        for (std::size_t c = 0; c < library.ingredients.size(); ++c) {
            const Ingredient& ing = library.ingredients[c];
            if (ing.minPercent > 0)
                limits_.push_back({ing.name + " min", true, true, static_cast<int>(c), ing.minPercent});
            if (ing.maxPercent < kPercent)
                limits_.push_back({ing.name + " max", true, false, static_cast<int>(c), ing.maxPercent});
        }
    }

    void load(const LimitPlan& plan, const IngredientLibrary& library) {
        const std::size_t columns = library.ingredients.size();
        const std::size_t nutrients = plan.nutrientLow.size();
        std::vector<std::vector<double>> ratio;
        ratio.reserve(plan.ratioRows.size());
        for (const LimitRow& row : plan.ratioRows)
            ratio.push_back(RatioRowCoefficients(row, library));
        std::vector<CoinBigIndex> start{0};
        std::vector<int> index;
        std::vector<double> value;
        for (std::size_t c = 0; c < columns; ++c) {
            index.push_back(0);
            value.push_back(1);
            for (std::size_t n = 0; n < nutrients; ++n)
                if (library.ingredients[c].nutrients[n] != 0) {
                    index.push_back(1 + static_cast<int>(n));
                    value.push_back(library.ingredients[c].nutrients[n] / kPercent);
                }
            for (std::size_t r = 0; r < ratio.size(); ++r)
                if (ratio[r][c] != 0) {
                    index.push_back(1 + static_cast<int>(nutrients + r));
                    value.push_back(ratio[r][c]);
                }
            start.push_back(static_cast<CoinBigIndex>(index.size()));
        }
        const std::size_t rows = 1 + nutrients + ratio.size();
        std::vector<double> rowLow(rows, -kNoBound), rowHigh(rows, kNoBound);
        rowLow[0] = rowHigh[0] = kPercent;
        std::vector<double> colLow(columns, 0), colHigh(columns, kPercent), cost(columns, 0);
        lp_.setLogLevel(0);
        lp_.loadProblem(static_cast<int>(columns), static_cast<int>(rows), start.data(), index.data(),
                        value.data(), colLow.data(), colHigh.data(), cost.data(), rowLow.data(),
                        rowHigh.data());
    }

    void apply(std::size_t i, bool on) {
        const Limit& l = limits_[i];
        held_[i] = on;
        if (l.onColumn && l.isMin)
            lp_.setColumnLower(l.index, on ? l.bound : 0);
        else if (l.onColumn)
            lp_.setColumnUpper(l.index, on ? l.bound : kPercent);
        else if (l.isMin)
            lp_.setRowLower(l.index, on ? l.bound : -kNoBound);
        else
            lp_.setRowUpper(l.index, on ? l.bound : kNoBound);
    }
};

std::vector<std::size_t> members(const Selection& on) {
    std::vector<std::size_t> m;
    for (std::size_t i = 0; i < on.size(); ++i)
        if (on[i])
            m.push_back(i);
    return m;
}

class ConflictFinder {
public:
    ConflictFinder(const LimitPlan& plan, const IngredientLibrary& library, ConflictSearch search)
        : probe_(plan, library), search_(search) {
        const double perTry = std::max<double>(1, static_cast<double>(library.ingredients.size()));
        exactTries_ = std::clamp(static_cast<int>(kExactWork / perTry), kFewestExactTries, kMostExactTries);
    }

    ConflictReport report() {
        const Selection all(probe_.limits().size(), true);
        ConflictReport r;
        const std::vector<std::size_t> conflict = smallest(all);
        r.conflict = names(conflict);
        if (search_ == ConflictSearch::kQuick)
            return r;
        for (const std::size_t i : conflict) {
            Selection without = all;
            without[i] = false;
            ConflictRelief relief{probe_.limits()[i].name, probe_.feasible(without), {}};
            if (!relief.feasibleWithout)
                relief.nextConflict = names(smallest(without, false));
            r.relief.push_back(std::move(relief));
        }
        return r;
    }

private:
    Probe probe_;
    ConflictSearch search_;
    int exactTries_ = 0;

    std::vector<std::string> names(const std::vector<std::size_t>& set) const {
        std::vector<std::string> n;
        n.reserve(set.size());
        for (const std::size_t i : set)
            n.push_back(probe_.limits()[i].name);
        return n;
    }

    // The smallest irreducible conflict found among the limits `allowed` holds; empty when they can hold.
    // The exact search, the dearest part, is for the conflict named first only.
    std::vector<std::size_t> smallest(const Selection& allowed, bool exact = true) {
        if (probe_.feasible(allowed))
            return {};
        std::vector<std::size_t> order = members(allowed);
        std::vector<std::size_t> best = filtered(allowed, order);
        if (search_ == ConflictSearch::kQuick)
            return best;
        std::reverse(order.begin(), order.end());
        if (std::vector<std::size_t> other = filtered(allowed, order); other.size() < best.size())
            best = std::move(other);
        if (exact)
            exactSearch(allowed, best);
        return best;
    }

    // An irreducible conflict: the specification's own limits alone when they conflict by themselves,
    // else the fewest inclusion limits they need (dropped in halves, so a large library costs few
    // solves), then the deletion filter over the specification's limits in the given order.
    std::vector<std::size_t> filtered(const Selection& allowed, const std::vector<std::size_t>& order) {
        Selection on = allowed;
        std::vector<std::size_t> inclusions;
        for (const std::size_t i : order)
            if (!probe_.isSpecification(i))
                inclusions.push_back(i);
        for (const std::size_t i : inclusions)
            on[i] = false;
        if (probe_.feasible(on)) {
            for (const std::size_t i : inclusions)
                on[i] = true;
            dropInHalves(on, inclusions, 0, inclusions.size());
        }
        for (const std::size_t i : order) {
            if (!probe_.isSpecification(i))
                continue;
            on[i] = false;
            if (probe_.feasible(on))
                on[i] = true;
        }
        return members(on);
    }

    // Drops the limits group[first, last) that the rest does not need for the conflict: all at once
    // when the rest still conflicts, else each half in turn.
    void dropInHalves(Selection& on, const std::vector<std::size_t>& group, std::size_t first,
                      std::size_t last) {
        if (first >= last)
            return;
        for (std::size_t k = first; k < last; ++k)
            on[group[k]] = false;
        if (!probe_.feasible(on))
            return;
        for (std::size_t k = first; k < last; ++k)
            on[group[k]] = true;
        if (last - first == 1)
            return;
        const std::size_t middle = first + (last - first) / 2;
        dropInHalves(on, group, first, middle);
        dropInHalves(on, group, middle, last);
    }

    // Sets of fewer limits than `best`, smallest first, among the specification's own limits and the
    // inclusion limits `best` holds; the first that conflicts replaces it. A set found so is
    // irreducible, as every smaller set was tried before it.
    void exactSearch(const Selection& allowed, std::vector<std::size_t>& best) {
        std::vector<std::size_t> pool;
        for (const std::size_t i : members(allowed))
            if (probe_.isSpecification(i) || std::find(best.begin(), best.end(), i) != best.end())
                pool.push_back(i);
        int tries = exactTries_;
        for (std::size_t size = 1; size < best.size() && size <= pool.size(); ++size) {
            std::vector<std::size_t> pick(size);
            std::iota(pick.begin(), pick.end(), 0);
            while (true) {
                if (tries-- <= 0)
                    return;
                Selection on(allowed.size(), false);
                for (const std::size_t k : pick)
                    on[pool[k]] = true;
                if (!probe_.feasible(on)) {
                    best = members(on);
                    return;
                }
                if (!nextCombination(pick, pool.size()))
                    break;
            }
        }
    }

    // The next set of pick.size() positions out of n, in lexicographic order; false after the last.
    static bool nextCombination(std::vector<std::size_t>& pick, std::size_t n) {
        const std::size_t k = pick.size();
        for (std::size_t i = k; i-- > 0;) {
            if (pick[i] < n - k + i) {
                ++pick[i];
                for (std::size_t j = i + 1; j < k; ++j)
                    pick[j] = pick[j - 1] + 1;
                return true;
            }
        }
        return false;
    }
};

}  // namespace

ConflictReport FindConflicts(const LimitPlan& plan, const IngredientLibrary& library, ConflictSearch search) {
    return ConflictFinder(plan, library, search).report();
}

}  // namespace ruvezuv
