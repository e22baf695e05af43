#include <gtest/gtest.h>

#include <algorithm>

#include "formulation/formulation.h"
#include "formulation/library_fixture.h"

namespace ruvezuv {
namespace {

using test::HandIngredient;
using test::HandLibrary;

constexpr double kTol = 1e-9;

NutrientLimit atLeast(std::string nutrient, double min, std::string per = {}) {
    return {std::move(nutrient), std::move(per), min, std::nullopt};
}

NutrientLimit atMost(std::string nutrient, double max) {
    return {std::move(nutrient), {}, std::nullopt, max};
}

const BindingLimit* findBinding(const Formulation& f, const std::string& name) {
    for (const BindingLimit& b : f.binding)
        if (b.name == name)
            return &b;
    return nullptr;
}

// Cheap low-protein grain and dear high-protein meal: CP 20 % needs 0.1 a + 0.4 b = 20, a + b = 100,
// so b = 10 / 0.3 %, and each further point of protein swaps grain for meal at (300 - 100) / (40 - 10)
// per tonne.
IngredientLibrary grainAndMeal() {
    return HandLibrary({"CP"}, {HandIngredient("Grain", 100, {10}), HandIngredient("Meal", 300, {40})});
}

TEST(Formulator, TwoIngredientsMeetTheProteinMinimumAtLeastCost) {
    Formulator f(grainAndMeal());
    const Formulation r = f.formulate({{atLeast("CP", 20)}});
    ASSERT_TRUE(r.feasible) << r.error;
    const double meal = 10.0 / 0.3;
    EXPECT_NEAR(r.inclusionPercent[1], meal, kTol);
    EXPECT_NEAR(r.inclusionPercent[0], 100 - meal, kTol);
    EXPECT_NEAR(r.costPerTonne, 100 * (100 - meal) / 100 + 300 * meal / 100, kTol);
    EXPECT_NEAR(r.nutrientLevels[0], 20, kTol);
    const BindingLimit* cp = findBinding(r, "CP min");
    ASSERT_NE(cp, nullptr);
    EXPECT_NEAR(cp->shadowPrice, 200.0 / 30, 1e-7);
    EXPECT_TRUE(r.conflicts.empty());
}

TEST(Formulator, WithoutLimitsTheCheapestIngredientIsTheWholeFeed) {
    Formulator f(grainAndMeal());
    const Formulation r = f.formulate({});
    ASSERT_TRUE(r.feasible);
    EXPECT_NEAR(r.inclusionPercent[0], 100, kTol);
    EXPECT_NEAR(r.costPerTonne, 100, kTol);
    EXPECT_TRUE(r.binding.empty());
}

// Maize, soybean meal and oil against ME >= 3000 kcal/kg and CP >= 20 %: both bind (maize and meal
// alone reach CP 20 % at only 2984 kcal/kg). With m = 250 - 5.75 s from the protein row and
// o = 100 - m - s, the energy row gives 251.25 s = 7950.
TEST(Formulator, ThreeIngredientsMeetEnergyAndProteinAtLeastCost) {
    Formulator f(HandLibrary({"ME", "CP"},
                             {HandIngredient("Maize", 200, {3300, 8}), HandIngredient("SBM", 400, {2300, 46}),
                              HandIngredient("Oil", 1000, {8800, 0})}));
    const Formulation r = f.formulate({{atLeast("ME", 3000), atLeast("CP", 20)}});
    ASSERT_TRUE(r.feasible) << r.error;
    const double s = 7950 / 251.25;
    const double m = 250 - 5.75 * s;
    const double o = 100 - m - s;
    EXPECT_NEAR(r.inclusionPercent[0], m, 1e-8);
    EXPECT_NEAR(r.inclusionPercent[1], s, 1e-8);
    EXPECT_NEAR(r.inclusionPercent[2], o, 1e-8);
    EXPECT_NEAR(r.costPerTonne, 2 * m + 4 * s + 10 * o, 1e-8);
    EXPECT_NEAR(r.nutrientLevels[0], 3000, 1e-7);
    EXPECT_NEAR(r.nutrientLevels[1], 20, 1e-9);
    ASSERT_NE(findBinding(r, "ME min"), nullptr);
    ASSERT_NE(findBinding(r, "CP min"), nullptr);
}

// A base with Lys 0.5 % and Thr 0.4 %, lysine HCl (78 % Lys) and threonine (98 % Thr); Lys >= 1 % and
// Thr/Lys >= 0.65. Threonine is dearer than the base's own, so both rows bind:
//   0.775 l - 0.005 t = 0.5   (lysine, with b = 100 - l - t)
//  -0.004 l + 0.976 t = 0.25  (threonine at 0.65 x 1 %)
IngredientLibrary baseAndAminoAcids(double baseMax = 100) {
    return HandLibrary({"Lys", "Thr"},
                       {HandIngredient("Base", 100, {0.5, 0.4}, 0, baseMax),
                        HandIngredient("LysHCl", 2000, {78, 0}), HandIngredient("Thr", 3000, {0, 98})});
}

TEST(Formulator, ARatioToLysineBindsAndItsShadowPriceIsPerUnitOfRatio) {
    Formulator f(baseAndAminoAcids());
    const FeedSpecification spec{{atLeast("Lys", 1), atLeast("Thr", 0.65, "Lys")}};
    const Formulation r = f.formulate(spec);
    ASSERT_TRUE(r.feasible) << r.error;
    const double det = 0.775 * 0.976 - 0.005 * 0.004;
    const double l = (0.5 * 0.976 + 0.005 * 0.25) / det;
    const double t = (0.775 * 0.25 + 0.004 * 0.5) / det;
    EXPECT_NEAR(r.inclusionPercent[1], l, 1e-10);
    EXPECT_NEAR(r.inclusionPercent[2], t, 1e-10);
    EXPECT_NEAR(r.nutrientLevels[1] / r.nutrientLevels[0], 0.65, 1e-10);
    const BindingLimit* ratio = findBinding(r, "Thr/Lys min");
    ASSERT_NE(ratio, nullptr);

    // The shadow prices against the cost of moving each limit a little.
    const Formulation higherRatio = f.formulate({{atLeast("Lys", 1), atLeast("Thr", 0.651, "Lys")}});
    EXPECT_NEAR((higherRatio.costPerTonne - r.costPerTonne) / 0.001, ratio->shadowPrice, 1e-6);
    const Formulation moreLysine = f.formulate({{atLeast("Lys", 1.001), atLeast("Thr", 0.65, "Lys")}});
    EXPECT_NEAR((moreLysine.costPerTonne - r.costPerTonne) / 0.001, findBinding(r, "Lys min")->shadowPrice,
                1e-6);
    EXPECT_GT(ratio->shadowPrice, 0);
}

TEST(Formulator, BindingMaximaAndInclusionLimitsCarryTheirShadowPrices) {
    // Here the meal is the cheaper ingredient, so it rises until a maximum stops it: CP 15 % at
    // meal 5 / 0.3 %, below its own cap of 25 %; with CP 30 % allowed, the cap.
    Formulator f(HandLibrary(
        {"CP"}, {HandIngredient("Grain", 300, {10}, 50), HandIngredient("Meal", 100, {40}, 0, 25)}));
    const Formulation r = f.formulate({{atMost("CP", 15)}});
    ASSERT_TRUE(r.feasible) << r.error;
    EXPECT_NEAR(r.inclusionPercent[1], 5.0 / 0.3, 1e-9);
    const BindingLimit* cp = findBinding(r, "CP max");
    ASSERT_NE(cp, nullptr);
    EXPECT_NEAR(cp->shadowPrice, -200.0 / 30, 1e-7);
    EXPECT_EQ(findBinding(r, "Meal max"), nullptr);

    const Formulation capped = f.formulate({{atMost("CP", 30)}});
    ASSERT_TRUE(capped.feasible);
    EXPECT_NEAR(capped.inclusionPercent[1], 25, 1e-9);
    const BindingLimit* cap = findBinding(capped, "Meal max");
    ASSERT_NE(cap, nullptr);
    EXPECT_NEAR(cap->shadowPrice, -200.0 / 100, 1e-9);
}

TEST(Formulator, AnInfeasibleSpecificationNamesTheLimitsThatConflict) {
    struct Case {
        const char* what;
        IngredientLibrary library;
        FeedSpecification spec;
        std::vector<std::string> conflicts;
    };
    const std::vector<Case> cases = {
        {"a protein no ingredient reaches", grainAndMeal(), {{atLeast("CP", 45)}}, {"CP min"}},
        {"a minimum against a maximum",
         grainAndMeal(),
         {{atLeast("CP", 30), atMost("CP", 25)}},
         {"CP min", "CP max"}},
        {"a protein the capped meal cannot give",
         HandLibrary({"CP"}, {HandIngredient("Grain", 100, {10}), HandIngredient("Meal", 300, {40}, 0, 20)}),
         {{atLeast("CP", 20)}},
         {"CP min", "Meal max"}},
        {"a ratio the base's lysine cap rules out",
         baseAndAminoAcids(),
         // Thr/Lys 0.5 on Lys 1 % needs Thr 0.5 %, above its maximum.
         {{atLeast("Lys", 1), atLeast("Thr", 0.5, "Lys"), atMost("Thr", 0.45)}},
         {"Thr max", "Thr/Lys min", "Lys min"}},
    };
    for (const Case& c : cases) {
        Formulator f(c.library);
        const Formulation r = f.formulate(c.spec);
        EXPECT_FALSE(r.feasible) << c.what;
        EXPECT_TRUE(r.error.empty()) << c.what << ": " << r.error;
        std::vector<std::string> got = r.conflicts;
        std::vector<std::string> want = c.conflicts;
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want) << c.what;
    }
}

TEST(Formulator, AnUnusableSpecificationIsAnErrorNotAnInfeasibleFeed) {
    Formulator f(grainAndMeal());
    EXPECT_NE(f.formulate({{atLeast("Lys", 1)}}).error, "");
    EXPECT_NE(f.formulate({{{"CP", {}, 30.0, 20.0}}}).error, "");
    EXPECT_NE(f.formulate({{atLeast("CP", 0.5, "Met")}}).error, "");
}

// The electrolyte balance Na + K - Cl in mEq/kg (23 mg Na, 39.1 mg K, 35.45 mg Cl per mEq): a base
// rich in potassium, salt and sodium bicarbonate. A maximum on the balance makes the bicarbonate give
// way to salt; the level reported is the mix's own.
TEST(Formulator, TheElectrolyteBalanceIsLimitedAndReported) {
    const IngredientLibrary lib =
        HandLibrary({"Na", "K", "Cl"}, {HandIngredient("Base", 100, {0.02, 0.9, 0.05}),
                                        HandIngredient("Salt", 50, {39.3, 0, 60.7}),
                                        HandIngredient("Bicarbonate", 40, {27.4, 0, 0})});
    const auto eb = [](double na, double k, double cl) {
        return 10000 * (na / 22.99 + k / 39.10 - cl / 35.45);
    };
    Formulator f(lib);
    const Formulation free = f.formulate({{atLeast("Sodium", 0.2)}});
    ASSERT_TRUE(free.feasible) << free.error;
    EXPECT_GT(free.inclusionPercent[2], 0);  // the cheaper sodium
    ASSERT_TRUE(free.electrolyteBalance);
    const double want = eb(free.nutrientLevels[0], free.nutrientLevels[1], free.nutrientLevels[2]);
    EXPECT_NEAR(*free.electrolyteBalance, want, 1e-9);
    EXPECT_GT(want, 300);

    const Formulation capped = f.formulate({{atLeast("Na", 0.2), {"EB", {}, {}, 250.0}}});
    ASSERT_TRUE(capped.feasible) << capped.error;
    EXPECT_NEAR(*capped.electrolyteBalance, 250, 1e-7);
    EXPECT_GT(capped.inclusionPercent[1], 0);
    EXPECT_NE(findBinding(capped, "EB max"), nullptr);
    EXPECT_GT(capped.costPerTonne, free.costPerTonne);

    // Without K or Cl there is no balance to limit: both are named as missing.
    Formulator noIons(HandLibrary({"Na"}, {HandIngredient("Base", 100, {0.02})}));
    EXPECT_EQ(noIons.formulate({{{"Electrolyte balance", {}, 200.0, {}}}}).error,
              "the ingredient library has none of the nutrients \"K\" and \"Cl\"");
}

// A group limit caps the share of the ingredients of one group together.
TEST(Formulator, AGroupLimitCapsTheIngredientsOfTheGroupTogether) {
    IngredientLibrary lib =
        HandLibrary({"CP"}, {HandIngredient("Grain", 200, {8}), HandIngredient("Meat meal", 150, {50}),
                             HandIngredient("Fish meal", 160, {60}), HandIngredient("Soy", 300, {46})});
    lib.ingredients[1].group = "Animal protein";
    lib.ingredients[2].group = "Animal protein";
    Formulator f(lib);
    const FeedSpecification spec{{atLeast("CP", 20), {"", "", std::nullopt, 5.0, "animal PROTEIN"}}};
    const Formulation r = f.formulate(spec);
    ASSERT_TRUE(r.feasible) << r.error;
    EXPECT_NEAR(r.inclusionPercent[1] + r.inclusionPercent[2], 5, 1e-9);
    EXPECT_GT(r.inclusionPercent[3], 0);
    EXPECT_NE(findBinding(r, "Animal protein (group) max"), nullptr);
    EXPECT_NE(f.formulate({{{"", "", 1.0, {}, "Vegetable oil"}}}).error, "");

    const Result<FeedSpecification> parsed =
        ParseFeedSpecification("nutrient,min,max\nCP,20,\ngroup: animal protein,,5\n", lib);
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    EXPECT_EQ(parsed.value().limits[1].group, "Animal protein");
    EXPECT_FALSE(ParseFeedSpecification("nutrient,min,max\ngroup:Oils,,5\n", lib).ok());
    const Formulation again = f.formulate(parsed.value());
    EXPECT_EQ(again.inclusionPercent, r.inclusionPercent);

    // An infeasible group minimum is named in the conflict like any other limit.
    const Formulation infeasible = f.formulate({{atMost("CP", 10), {"", "", 10.0, {}, "Animal protein"}}});
    ASSERT_FALSE(infeasible.feasible);
    std::vector<std::string> got = infeasible.conflicts;
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::string>{"Animal protein (group) min", "CP max"}));
}

// The optimiser runs one Formulator per thread over candidates in any order: an answer must be the
// same bits whatever was formulated before it.
TEST(Formulator, AnAnswerDoesNotDependOnEarlierCalls) {
    const FeedSpecification spec{{atLeast("Lys", 1.1), atLeast("Thr", 0.67, "Lys")}};
    Formulator fresh(baseAndAminoAcids(99));
    const Formulation first = fresh.formulate(spec);
    Formulator used(baseAndAminoAcids(99));
    used.formulate({{atLeast("Lys", 1.4), atLeast("Thr", 0.7, "Lys"), atLeast("Thr", 0.5)}});
    used.formulate({{atLeast("Lys", 9)}});  // infeasible
    used.formulate({});
    const Formulation again = used.formulate(spec);
    ASSERT_TRUE(first.feasible);
    EXPECT_EQ(first.costPerTonne, again.costPerTonne);
    EXPECT_EQ(first.inclusionPercent, again.inclusionPercent);
    ASSERT_EQ(first.binding.size(), again.binding.size());
    for (std::size_t i = 0; i < first.binding.size(); ++i) {
        EXPECT_EQ(first.binding[i].name, again.binding[i].name);
        EXPECT_EQ(first.binding[i].shadowPrice, again.binding[i].shadowPrice);
    }
}

}  // namespace
}  // namespace ruvezuv
