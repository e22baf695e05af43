#include "model/part_tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "model/model_defaults.h"

namespace ruvezuv {
namespace {

std::unique_ptr<ModelState> stateWithBreeds(Int16 male, Int16 female) {
    auto m = std::make_unique<ModelState>();
    FillBreedTables(*m);
    m->MaleBreed = male;
    m->FemaleBreed = female;
    return m;
}

TEST(PartTables, BreastCurveFollowsTheBreedsAndLegMeatIsEnlarged) {
    struct Case {
        Int16 male, female;
        double beta;
    };
    // Breeds 3, 7 and 13 carry the breast factor 0.128; the curve uses the mean of the two breeds.
    for (const Case c : {Case{12, 12, 0}, Case{13, 3, 0.128}, Case{7, 12, 0.064}, Case{0, 13, 0.064}}) {
        auto m = stateWithBreeds(c.male, c.female);
        BuildPartTables(*m);
        EXPECT_DOUBLE_EQ(m->PartCurve[1][1][12], 836.709 * 1.7 * (1 + c.beta)) << c.male << "/" << c.female;
        EXPECT_DOUBLE_EQ(m->PartCurve[1][2][12], 848.7613316 * 1.7 * (1 + c.beta));
        EXPECT_DOUBLE_EQ(m->PartCurve[1][1][14], 447.0 * 1.3);
        EXPECT_DOUBLE_EQ(m->PartCurve[1][2][16], 411.072505 * 1.3);
        EXPECT_EQ(m->PartCurve[2][2][12], 11.3393207076);  // b and k are not adjusted
        EXPECT_EQ(m->PartCurve[3][1][12], 0.0752);
    }
}

TEST(PartTables, RebuildingDoesNotAccumulateTheAdjustments) {
    auto m = stateWithBreeds(3, 13);
    BuildPartTables(*m);
    const auto first = std::make_unique<ModelState>(*m);
    BuildPartTables(*m);
    EXPECT_EQ(m->PartCurve, first->PartCurve);
    EXPECT_EQ(m->PartBaselineShare, first->PartBaselineShare);
    EXPECT_EQ(m->PartBaselineWeight, first->PartBaselineWeight);
}

TEST(PartTables, NamesAreWritten) {
    auto m = stateWithBreeds(0, 0);
    BuildPartTables(*m);
    EXPECT_EQ(m->PartNames[1], "body_weight");
    EXPECT_EQ(m->PartNames[12], "Pectoral");
    EXPECT_EQ(m->PartNames[27], "Fat_Pad");
    EXPECT_EQ(m->PartNames[28], "intestine");
    EXPECT_EQ(m->PartNames[0], "");
}

TEST(PartTables, SharesOfEveryDayAndSexAddUpTo98) {
    auto m = stateWithBreeds(12, 3);
    BuildPartTables(*m);
    for (int x = 1; x <= 2; ++x) {
        for (int day = 0; day <= 98; ++day) {
            double sum = 0;
            for (int p = 2; p <= 28; ++p) {
                sum += m->PartBaselineShare[x][p][day];
            }
            EXPECT_NEAR(sum, 98, 1e-11) << "sex " << x << " day " << day;
        }
    }
    // Sex slot 0 and days past 98 are not part of the tables.
    EXPECT_EQ(m->PartBaselineShare[0][12][40], 0);
    EXPECT_EQ(m->PartBaselineShare[1][12][99], 0);
}

TEST(PartTables, DayZeroIsTheCurveAtAgeZeroAndTheSumSlotHoldsTheUnscaledTotal) {
    auto m = stateWithBreeds(12, 12);
    BuildPartTables(*m);
    // w(0) = A exp(-b); share = w * 100 / w_body, then scaled by 98 / sum of the unscaled shares.
    const double body = 7962.0157 * std::exp(-4.7774);
    EXPECT_DOUBLE_EQ(m->PartBaselineShare[1][1][0], body);
    double unscaled = 0;
    double blood = 0;
    for (int p = 2; p <= 28; ++p) {
        const double w = m->PartCurve[1][1][p] * std::exp(-m->PartCurve[2][1][p]);
        unscaled += w * 100 / body;
        if (p == 2) {
            blood = w * 100 / body;
        }
    }
    EXPECT_NEAR(m->PartBaselineShare[1][kPartSum][0], unscaled, 1e-12 * unscaled);
    EXPECT_NEAR(m->PartBaselineShare[1][2][0], blood * 98 / unscaled, 1e-13);
    // The weights table is share x unscaled total, part 1 included.
    EXPECT_DOUBLE_EQ(m->PartBaselineWeight[1][1][0], body * m->PartBaselineShare[1][kPartSum][0]);
    EXPECT_DOUBLE_EQ(m->PartBaselineWeight[2][12][30],
                     m->PartBaselineShare[2][12][30] * m->PartBaselineShare[2][kPartSum][30]);
    EXPECT_EQ(m->PartBaselineWeight[1][0][10], 0);
}

TEST(PartTables, TheBursaHasPracticallyNoShareOnTheFirstDays) {
    auto m = stateWithBreeds(12, 12);
    BuildPartTables(*m);
    // b of 4480 (males) and 9510 (females): exp(-b exp(-k t)) underflows towards 0 until exp(-k t)
    // has brought b down; the female curve (k 2.76) gets there by day 3, the male one (k 0.32) later.
    for (int day = 0; day <= 3; ++day) {
        EXPECT_LT(m->PartBaselineShare[1][7][day], 1e-100) << day;
    }
    EXPECT_LT(m->PartBaselineShare[2][7][0], 1e-100);
    EXPECT_LT(m->PartBaselineShare[2][7][1], 1e-100);
    EXPECT_GT(m->PartBaselineShare[2][7][3], 0.1);
    EXPECT_GT(m->PartBaselineShare[1][7][30], 0.01);
}

TEST(PartTables, AnUncalibratedLocationGetsTheDefaultGrowthCurve) {
    auto m = stateWithBreeds(12, 12);
    BuildPartTables(*m);
    EXPECT_EQ(m->GrowthCurve[1][0], 42.85);
    EXPECT_EQ(m->GrowthCurve[1][1], 0.9057);
    EXPECT_EQ(m->GrowthCurve[1][2], 5.139);
    EXPECT_EQ(m->GrowthCurve[1][3], 0.0588);
    EXPECT_EQ(m->GrowthCurve[2][0], 38.6);
    EXPECT_EQ(m->GrowthCurve[2][1], 0.8061);
    EXPECT_EQ(m->GrowthCurve[2][2], 4.6172);
    EXPECT_EQ(m->GrowthCurve[2][3], 0.0635);

    // A calibrated curve (male c not 0) is kept, even with a zero female curve.
    auto c = stateWithBreeds(12, 12);
    c->GrowthCurve[1][1] = 0.85;
    BuildPartTables(*c);
    EXPECT_EQ(c->GrowthCurve[1][0], 0);
    EXPECT_EQ(c->GrowthCurve[1][1], 0.85);
    EXPECT_EQ(c->GrowthCurve[2][1], 0);
}

TEST(PartTables, ABreedOutsideTheTableHasNoBreastFactor) {
    auto m = stateWithBreeds(-1, 40);
    BuildPartTables(*m);
    EXPECT_DOUBLE_EQ(m->PartCurve[1][1][12], 836.709 * 1.7);
}

TEST(BreedTable, HoldsTheBuiltInCurvesAndNames) {
    auto m = std::make_unique<ModelState>();
    FillBreedTables(*m);
    const auto& t = m->BreedCurveTable;
    EXPECT_EQ(t[0][1][12], 42.2649);  // "Ross 308" males W0
    EXPECT_EQ(t[3][2][12], 0.0742);   // "Ross 308" females B
    EXPECT_EQ(t[1][1][7], 0.842);     // male values of 7 are the female values of 6
    EXPECT_EQ(t[2][2][14], 5.2578);
    EXPECT_EQ(t[0][1][15], 0);  // no built-in values past the 15 breeds
    for (int b = 0; b < 16; ++b) {
        EXPECT_EQ(m->BreedBreastFactor[b], (b == 3 || b == 7 || b == 13) ? 0.128 : 0) << b;
    }
    const auto& names = BreedNameList();
    EXPECT_EQ(names[0], "General");
    EXPECT_EQ(names[7], "Hubbard Efficiency Plus");
    EXPECT_EQ(names[12], "Ross 308");
    EXPECT_EQ(names[14], "Arbor Acres Plus");
}

}  // namespace
}  // namespace ruvezuv
