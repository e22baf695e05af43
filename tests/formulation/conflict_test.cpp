// The named conflict against fresh formulations: it cannot hold, every smaller part of it can, and
// what the text says relaxing one of its limits does is what formulating without it gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "formulation/formulation.h"
#include "platform/file_system.h"
#include "support/test_paths.h"

namespace ruvezuv {
namespace {

IngredientLibrary shippedLibrary() {
    LocalFileSystem files;
    Result<IngredientLibrary> lib = ReadIngredientLibrary(files, RUVEZUV_DATA_DIR "/ingredients.csv");
    EXPECT_TRUE(lib.ok()) << lib.error();
    return lib.ok() ? *lib : IngredientLibrary{};
}

// The specification and library cut down to the named limits: every other nutrient limit left out,
// every other inclusion limit opened to 0..100.
bool namedLimitsHold(const IngredientLibrary& library, const FeedSpecification& spec,
                     const std::vector<std::string>& names) {
    const auto named = [&](const std::string& n) {
        return std::find(names.begin(), names.end(), n) != names.end();
    };
    IngredientLibrary lib = library;
    for (Ingredient& ing : lib.ingredients) {
        if (!named(ing.name + " min"))
            ing.minPercent = 0;
        if (!named(ing.name + " max"))
            ing.maxPercent = 100;
    }
    FeedSpecification cut;
    for (const NutrientLimit& l : spec.limits) {
        NutrientLimit kept = l;
        if (!named(l.label() + " min"))
            kept.min.reset();
        if (!named(l.label() + " max"))
            kept.max.reset();
        if (kept.min || kept.max)
            cut.limits.push_back(kept);
    }
    Formulator f(lib);
    f.setNameConflicts(false);
    const Formulation r = f.formulate(cut);
    EXPECT_TRUE(r.error.empty()) << r.error;
    return r.feasible;
}

// The whole specification without one named limit.
bool holdsWithout(const IngredientLibrary& library, const FeedSpecification& spec, const std::string& name) {
    IngredientLibrary lib = library;
    for (Ingredient& ing : lib.ingredients) {
        if (name == ing.name + " min")
            ing.minPercent = 0;
        if (name == ing.name + " max")
            ing.maxPercent = 100;
    }
    FeedSpecification rest;
    for (const NutrientLimit& l : spec.limits) {
        NutrientLimit kept = l;
        if (name == l.label() + " min")
            kept.min.reset();
        if (name == l.label() + " max")
            kept.max.reset();
        if (kept.min || kept.max)
            rest.limits.push_back(kept);
    }
    Formulator f(lib);
    f.setNameConflicts(false);
    return f.formulate(rest).feasible;
}

void expectIrreducible(const IngredientLibrary& lib, const FeedSpecification& spec,
                       const std::vector<std::string>& conflict, const std::string& what) {
    ASSERT_FALSE(conflict.empty()) << what;
    EXPECT_FALSE(namedLimitsHold(lib, spec, conflict)) << what;
    for (std::size_t i = 0; i < conflict.size(); ++i) {
        std::vector<std::string> fewer = conflict;
        fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(i));
        EXPECT_TRUE(namedLimitsHold(lib, spec, fewer)) << what << ": not needed " << conflict[i];
    }
}

NutrientLimit limit(std::string nutrient, std::optional<double> min, std::optional<double> max,
                    std::string per = {}) {
    return {std::move(nutrient), std::move(per), min, max};
}

// Three of the specification's own limits conflict: cystine comes only with protein, so methionine
// capped below MetCys needs more protein than its maximum. A second conflict, sodium beyond what salt
// and bicarbonate at their maxima give, needs ingredient limits too; a search that does not try the
// specification's own limits first names ten limits, salt, limestone and phosphate maxima among them.
// Relaxing any one of the three leaves the sodium conflict, and the relief says so and names it.
TEST(Conflicts, TheSpecificationsOwnThreeLimitsAreNamedAsExactlyThose) {
    const IngredientLibrary lib = shippedLibrary();
    const FeedSpecification spec{{limit("CP", {}, 14), limit("MetCys", 0.8, {}), limit("Met", {}, 0.45),
                                  limit("ME", {}, 3042.15), limit("Lys", {}, 1.35), limit("Thr", {}, 0.85),
                                  limit("Ca", {}, 2.5), limit("Na", 0.42, {})}};
    Formulator f(lib);
    const Formulation r = f.formulate(spec);
    ASSERT_FALSE(r.feasible);
    EXPECT_EQ(r.conflicts, (std::vector<std::string>{"CP max", "MetCys min", "Met max"}));
    ASSERT_EQ(r.conflictRelief.size(), 3u);
    for (const ConflictRelief& relief : r.conflictRelief) {
        EXPECT_FALSE(relief.feasibleWithout) << relief.limit;
        EXPECT_FALSE(holdsWithout(lib, spec, relief.limit)) << relief.limit;
        expectIrreducible(lib, spec, relief.nextConflict, "next after " + relief.limit);
        EXPECT_NE(std::find(relief.nextConflict.begin(), relief.nextConflict.end(), "Na min"),
                  relief.nextConflict.end());
        EXPECT_EQ(std::find(relief.nextConflict.begin(), relief.nextConflict.end(), relief.limit),
                  relief.nextConflict.end());
    }

    // Without the sodium minimum each of the three alone is the way out.
    FeedSpecification one = spec;
    one.limits.pop_back();
    const Formulation alone = f.formulate(one);
    EXPECT_EQ(alone.conflicts, r.conflicts);
    for (const ConflictRelief& relief : alone.conflictRelief) {
        EXPECT_TRUE(relief.feasibleWithout) << relief.limit;
        EXPECT_TRUE(relief.nextConflict.empty());
    }
}

// Random specifications over the shipped library: whenever no feed meets one, the conflict named is
// irreducible, no smaller conflict exists among the specification's own limits, and every relief is true.
TEST(Conflicts, RandomInfeasibleSpecificationsGetIrreducibleConflictsAndTrueReliefs) {
    const IngredientLibrary lib = shippedLibrary();
    std::mt19937 random(20270104);
    std::uniform_real_distribution<double> unit(0, 1);
    const struct {
        const char* nutrient;
        double low;
        double high;
    } ranges[] = {{"ME", 2700, 3400},   {"CP", 12, 26},     {"Lys", 0.8, 1.8},
                  {"MetCys", 0.6, 1.2}, {"Met", 0.25, 0.6}, {"Thr", 0.6, 1.0},
                  {"Ca", 0.5, 2.5},     {"AvP", 0.2, 0.9},  {"Na", 0.1, 0.6}};
    int infeasible = 0;
    for (int round = 0; round < 150; ++round) {
        FeedSpecification spec;
        for (const auto& r : ranges) {
            const double a = r.low + (r.high - r.low) * unit(random);
            const double b = r.low + (r.high - r.low) * unit(random);
            const double pick = unit(random);
            if (pick < 0.35)
                spec.limits.push_back(limit(r.nutrient, std::min(a, b), {}));
            else if (pick < 0.6)
                spec.limits.push_back(limit(r.nutrient, {}, std::max(a, b)));
            else if (pick < 0.8)
                spec.limits.push_back(limit(r.nutrient, std::min(a, b), std::max(a, b)));
        }
        Formulator f(lib);
        const Formulation r = f.formulate(spec);
        ASSERT_TRUE(r.error.empty()) << r.error;
        if (r.feasible)
            continue;
        ++infeasible;
        const std::string what = "round " + std::to_string(round);
        expectIrreducible(lib, spec, r.conflicts, what);
        for (const ConflictRelief& relief : r.conflictRelief) {
            EXPECT_EQ(relief.feasibleWithout, holdsWithout(lib, spec, relief.limit)) << what << relief.limit;
            if (!relief.feasibleWithout)
                expectIrreducible(lib, spec, relief.nextConflict, what + " next after " + relief.limit);
        }
        // Nothing smaller among the specification's own limits (one or two of them) conflicts alone.
        std::vector<std::string> own;
        for (const NutrientLimit& l : spec.limits) {
            if (l.min)
                own.push_back(l.label() + " min");
            if (l.max)
                own.push_back(l.label() + " max");
        }
        for (std::size_t i = 0; i < own.size() && r.conflicts.size() > 1; ++i) {
            EXPECT_TRUE(namedLimitsHold(lib, spec, {own[i]})) << what << own[i];
            for (std::size_t j = i + 1; j < own.size() && r.conflicts.size() > 2; ++j)
                EXPECT_TRUE(namedLimitsHold(lib, spec, {own[i], own[j]})) << what << own[i] << own[j];
        }
    }
    EXPECT_GT(infeasible, 15);
}

}  // namespace
}  // namespace ruvezuv
