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

// The floor is the best breed's objective: 1.53 at 2.5 kg, 0.04 lower per 100 g below it, never above
// 1.53 where heavier flocks convert worse. A figure is implausible only more than 0.15 below it.
TEST(FlockLimits, AFeedToGainFarBelowTheBestBreedsObjectiveIsImplausible) {
    EXPECT_DOUBLE_EQ(BestBreedFeedToGainFloor(2.5), 1.53);
    EXPECT_NEAR(BestBreedFeedToGainFloor(2.0), 1.33, 1e-12);
    EXPECT_NEAR(BestBreedFeedToGainFloor(1.5), 1.13, 1e-12);
    EXPECT_DOUBLE_EQ(BestBreedFeedToGainFloor(3.5), 1.53);
    // Lighter flocks convert better: the floor falls with the weight and never rises above 2.5 kg.
    for (int step = 2; step < 24; ++step) {
        const double kg = 0.25 * step;
        EXPECT_LE(BestBreedFeedToGainFloor(kg), BestBreedFeedToGainFloor(kg + 0.25) + 1e-12) << kg;
    }

    struct Case {
        double feedToGain;
        double kg;
        bool plausible;
    };
    for (const Case& c :
         {Case{1.20, 2.5, false}, Case{1.37, 2.5, false}, Case{1.39, 2.5, true}, Case{1.60, 2.5, true},
          Case{1.68, 3.0, true}, Case{1.66, 2.2, true}, Case{1.00, 1.5, true}, Case{0.95, 1.5, false},
          Case{1.20, 4.0, false}, Case{1.20, 0.0, true}})
        EXPECT_EQ(FeedToGainPlausible(c.feedToGain, c.kg), c.plausible)
            << c.feedToGain << " at " << c.kg << " kg";
    const std::string why = ImplausibleFeedToGainText(2.5);
    EXPECT_EQ(why.rfind("is implausible at 2.500 kg", 0), 0u) << why;
    EXPECT_NE(why.find("about 1.530"), std::string::npos) << why;
    EXPECT_NE(why.find("more than 0.150 below"), std::string::npos) << why;
}

}  // namespace
}  // namespace ruvezuv
