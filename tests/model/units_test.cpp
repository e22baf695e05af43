#include "model/units.h"

#include <gtest/gtest.h>

#include <memory>

namespace ruvezuv {
namespace {

enum class Kind { Weight, Energy, Cost };

struct UnitCase {
    Kind kind;
    Int16 unit;
    double typed;
    double model;  // the typed value in the model's unit, from the unit's definition
};

double convert(const ModelState& m, Kind kind, Int16 direction, double value) {
    switch (kind) {
        case Kind::Weight:
            return ConvertWeight(m, direction, value);
        case Kind::Energy:
            return ConvertEnergy(m, direction, value);
        case Kind::Cost:
            return ConvertCost(m, direction, value);
    }
    return 0;
}

ModelState withUnit(Kind kind, Int16 unit) {
    ModelState m{};
    (kind == Kind::Weight ? m.WeightUnit : kind == Kind::Energy ? m.EnergyUnit : m.CostUnit) = unit;
    return m;
}

class UnitConversionTest : public ::testing::TestWithParam<UnitCase> {};

TEST_P(UnitConversionTest, ConvertsIntoTheModelUnitAndBack) {
    const UnitCase& c = GetParam();
    const auto m = std::make_unique<ModelState>(withUnit(c.kind, c.unit));
    EXPECT_DOUBLE_EQ(convert(*m, c.kind, 1, c.typed), c.model);
    EXPECT_DOUBLE_EQ(convert(*m, c.kind, 2, c.model), c.typed);
    // Every direction other than 1 converts back.
    EXPECT_DOUBLE_EQ(convert(*m, c.kind, 0, c.model), c.typed);
}

// One pound is 1 / 2.205 kg throughout; 1 MJ is 1000 / 4.184 kcal.
INSTANTIATE_TEST_SUITE_P(
    Units, UnitConversionTest,
    ::testing::Values(UnitCase{Kind::Weight, 0, 2.5, 2.5}, UnitCase{Kind::Weight, 1, 1, 1 / 2.205},
                      UnitCase{Kind::Weight, 1, 5.5, 2.4943310657596371},
                      UnitCase{Kind::Weight, 2, 2500, 2.5}, UnitCase{Kind::Energy, 0, 3100, 3100},
                      UnitCase{Kind::Energy, 1, 1400, 3087}, UnitCase{Kind::Energy, 2, 3.1, 3100},
                      UnitCase{Kind::Energy, 3, 1.4, 3087}, UnitCase{Kind::Energy, 4, 13, 13 * 1000 / 4.184},
                      UnitCase{Kind::Cost, 0, 0.4, 0.4}, UnitCase{Kind::Cost, 1, 250, 0.25},
                      UnitCase{Kind::Cost, 2, 0.2, 0.441}, UnitCase{Kind::Cost, 3, 400, 0.441},
                      UnitCase{Kind::Cost, 4, 20, 0.441}));

TEST(UnitConversion, PoundsUseTheFactorExactly) {
    ModelState m{};
    m.WeightUnit = 1;
    EXPECT_EQ(ConvertWeight(m, 1, 1), 1 / 2.205);
    m.CostUnit = 1;
    EXPECT_EQ(ConvertCost(m, 1, 250), 0.25);
}

TEST(UnitConversion, AChoiceOutsideTheListsGivesZeroBothWays) {
    for (Int16 unit : {Int16{-1}, Int16{5}, Int16{99}}) {
        ModelState m{};
        m.WeightUnit = unit;
        m.EnergyUnit = unit;
        m.CostUnit = unit;
        EXPECT_EQ(ConvertEnergy(m, 1, 3000), 0) << unit;
        EXPECT_EQ(ConvertEnergy(m, 2, 3000), 0) << unit;  // no division by a zero factor
        EXPECT_EQ(ConvertCost(m, 2, 0.4), 0) << unit;
    }
    ModelState m{};
    m.WeightUnit = 3;  // the weight list has three entries
    EXPECT_EQ(ConvertWeight(m, 1, 2.5), 0);
    EXPECT_EQ(ConvertWeight(m, 2, 2.5), 0);
}

}  // namespace
}  // namespace ruvezuv
