#include <gtest/gtest.h>

#include <memory>

#include "model/limiting.h"

namespace ruvezuv {
namespace {

// One simulated day of a sex: the diet fed, the lowest amino acid with its ratio, the protein balance.
struct Day {
    int sex;
    int day;
    int diet;
    int amino;
    double ratio;
    double proteinExcess;
};

std::unique_ptr<ModelState> stateOf(Int16 runSex, Int16 diets, const std::vector<Day>& days) {
    auto m = std::make_unique<ModelState>();
    m->RunSex = runSex;
    m->DietCount = diets;
    for (const Day& d : days) {
        const auto s = static_cast<std::size_t>(d.sex);
        const auto t = static_cast<std::size_t>(d.day);
        m->DayDiet[s][t] = static_cast<Int16>(d.diet);
        m->DayLowestAmino[s][t] = static_cast<Int16>(d.amino);
        m->DayLowestRatio[s][t] = d.ratio;
        m->DayProteinExcess[s][t] = d.proteinExcess;
    }
    return m;
}

TEST(LimitingByDiet, CountsEachDietsDaysByWhatHeldGrowthBack) {
    // Diet 1: lysine short on two days, threonine on one, energy on one: amino acids limit, lysine most.
    // Diet 2: protein short on two days, threonine lowest but not short on all three: protein limits.
    // Diet 3: never fed.
    const auto m = stateOf(kMales, 3,
                           {{1, 1, 1, 3, 0.90, 1.0},
                            {1, 2, 1, 3, 0.80, 1.0},
                            {1, 3, 1, 9, 0.95, 1.0},
                            {1, 4, 1, 9, 1.20, 1.0},
                            {1, 5, 2, 9, 1.10, -0.5},
                            {1, 6, 2, 9, 1.30, -0.5},
                            {1, 7, 2, 9, 1.20, 0.5}});
    const std::vector<DietLimit> limits = LimitingByDiet(*m, 7);
    ASSERT_EQ(limits.size(), 3u);

    EXPECT_EQ(limits[0].diet, 1);
    EXPECT_EQ(limits[0].days, 4);
    EXPECT_EQ(limits[0].limitedBy, Limit::AminoAcid);
    EXPECT_EQ(AminoAcidName(limits[0].aminoAcid), "Lysine");
    EXPECT_DOUBLE_EQ(limits[0].meanRatio, (0.90 + 0.80) / 2);

    EXPECT_EQ(limits[1].limitedBy, Limit::Protein);
    EXPECT_EQ(limits[1].aminoAcid, 9);
    EXPECT_DOUBLE_EQ(limits[1].meanRatio, (1.10 + 1.30 + 1.20) / 3);

    EXPECT_EQ(limits[2].days, 0);
    EXPECT_EQ(limits[2].limitedBy, Limit::None);
    EXPECT_EQ(limits[2].aminoAcid, 0);
}

TEST(LimitingByDiet, MixedFlockCountsBothSexesAndASingleSexOnlyItsOwn) {
    const std::vector<Day> days = {{1, 1, 1, 5, 1.40, 1.0}, {2, 1, 1, 5, 1.20, 1.0}, {2, 2, 1, 5, 1.30, 1.0}};
    const auto mixed = stateOf(kMixed, 1, days);
    const DietLimit both = LimitingByDiet(*mixed, 2)[0];
    EXPECT_EQ(both.days, 3);
    EXPECT_EQ(both.limitedBy, Limit::Energy);
    EXPECT_DOUBLE_EQ(both.meanRatio, (1.40 + 1.20 + 1.30) / 3);

    const auto males = stateOf(kMales, 1, days);
    EXPECT_EQ(LimitingByDiet(*males, 2)[0].days, 1);
    // Days after the last one asked for are not the run's.
    EXPECT_EQ(LimitingByDiet(*mixed, 1)[0].days, 2);
}

TEST(LimitingByDiet, NamesFollowTheNutrientOrder) {
    EXPECT_EQ(AminoAcidName(3), "Lysine");
    EXPECT_EQ(AminoAcidName(7), "Met+Cys");
    EXPECT_EQ(AminoAcidName(12), "Valine");
    EXPECT_EQ(AminoAcidName(0), "");
    EXPECT_EQ(LimitName(Limit::Protein), "protein");
}

}  // namespace
}  // namespace ruvezuv
