#include "flock/flock_limits.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace ruvezuv {
namespace {

// Day-0 weights of 40 g (males) and 44 g (females): a mixed flock starts from 42 g.
std::unique_ptr<ModelState> flockStartingAt40And44(Int16 weightUnit = 0) {
    auto m = std::make_unique<ModelState>();
    m->GrowthCurve[1][0] = 40;
    m->GrowthCurve[2][0] = 44;
    m->WeightUnit = weightUnit;
    return m;
}

struct WeightCase {
    int sex;
    double kg;
    bool inRange;
};

TEST(FlockLimits, AWeightLiesAboveTheDayZeroWeightOfItsSexAndAtMostTenKilograms) {
    const auto m = flockStartingAt40And44();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const WeightCase& c :
         {WeightCase{kMales, 0.040, false}, WeightCase{kMales, 0.0401, true},
          WeightCase{kFemales, 0.042, false}, WeightCase{kFemales, 0.0441, true},
          WeightCase{kMixed, 0.042, false}, WeightCase{kMixed, 0.0421, true}, WeightCase{kMixed, 10, true},
          WeightCase{kMixed, 10.001, false}, WeightCase{kMixed, -1, false}, WeightCase{kMixed, nan, false}})
        EXPECT_EQ(FlockWeightInRange(*m, c.sex, c.kg), c.inRange) << "sex " << c.sex << ", " << c.kg << " kg";
}

TEST(FlockLimits, FeedToGainAndAgeRangesKeepTheirEnds) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(FeedToGainInRange(0.8));
    EXPECT_TRUE(FeedToGainInRange(4));
    EXPECT_FALSE(FeedToGainInRange(0.79));
    EXPECT_FALSE(FeedToGainInRange(4.01));
    EXPECT_FALSE(FeedToGainInRange(nan));
    EXPECT_FALSE(FlockAgeInRange(0));
    EXPECT_TRUE(FlockAgeInRange(0.5));
    EXPECT_TRUE(FlockAgeInRange(69.49));
    EXPECT_FALSE(FlockAgeInRange(69.5));
    EXPECT_FALSE(FlockAgeInRange(nan));
}

TEST(FlockLimits, TheWeightRangeIsWordedInTheMainWindowsWeightUnit) {
    EXPECT_EQ(FlockWeightRangeText(*flockStartingAt40And44(0), kMixed),
              "above the flock's day-0 weight of 0.042 and at most 10.00");
    EXPECT_EQ(FlockWeightRangeText(*flockStartingAt40And44(2), kMales),
              "above the flock's day-0 weight of 40.00 and at most 10000");
    EXPECT_EQ(FlockWeightRangeText(*flockStartingAt40And44(1), kFemales),
              "above the flock's day-0 weight of 0.097 and at most 22.05");
}

}  // namespace
}  // namespace ruvezuv
