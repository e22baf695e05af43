#include "model/part_growth.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>

namespace ruvezuv {
namespace {

constexpr int kDay = 20;
constexpr double kBefore = 800, kAfter = 860;  // live weight on the day before and on the day

// Shares that stay the same from one day to the next (so each part's marginal share is its share),
// parts of the day before at their share of the weight before.
std::unique_ptr<ModelState> steadyShares(int sex, int day) {
    auto m = std::make_unique<ModelState>();
    m->BodyWeight[sex][day - 1] = kBefore;
    m->BodyWeight[sex][day] = kAfter;
    m->LimitingAminoRatio = 1;
    for (int p = 2; p <= 28; ++p) {
        const double share = 1 + p * 0.15;  // any positive shares
        m->PartShare[sex][p][day - 1] = share;
        m->PartShare[sex][p][day] = share;
        m->PartWeight[sex][p][day - 1] = kBefore * share / 100;
    }
    return m;
}

double sumOfParts(const ModelState& m, int sex, int day) {
    double sum = 0;
    for (int p = 2; p <= 28; ++p) {
        sum += m.PartWeight[sex][p][day];
    }
    return sum;
}

TEST(GrowParts, MalePartsAddUpToTheMaleLiveWeight) {
    auto m = steadyShares(kMales, kDay);
    m->PartShare[1][5][kDay] = 9;  // a rising share
    m->LimitingAminoRatio = 0.9;
    GrowParts(*m, kMales, kDay, 0, 0, 0.1, 0.2);
    EXPECT_NEAR(sumOfParts(*m, 1, kDay), kAfter, 1e-12 * kAfter);
}

TEST(GrowParts, TheLimitingAminoAcidSlowsBreastAndWingsFromDay15) {
    // Parts start from nothing, so after rescaling each is proportional to share x multiplier.
    struct Case {
        int day;
        double ratio, f, h;
    };
    for (const Case c : {Case{15, 0.75, 0.8, 1.25}, Case{14, 0.75, 1, 1}, Case{30, 1, 1, 1}}) {
        auto m = steadyShares(kMales, c.day);
        for (int p = 2; p <= 28; ++p) {
            m->PartWeight[1][p][c.day - 1] = 0;
        }
        m->LimitingAminoRatio = c.ratio;
        GrowParts(*m, kMales, static_cast<Int16>(c.day), 0, 0, 0.1, 0.2);
        const auto& w = m->PartWeight[1];
        const auto& s = m->PartShare[1];
        const double expectedBreast = (s[12][c.day] * c.f) / (s[2][c.day] * c.h);
        EXPECT_NEAR(w[12][c.day] / w[2][c.day], expectedBreast, 1e-13) << "day " << c.day;
        EXPECT_NEAR(w[18][c.day] / w[2][c.day], (s[18][c.day] * c.f) / (s[2][c.day] * c.h), 1e-13);
        // The fat pad follows its share alone.
        EXPECT_NEAR(w[27][c.day] / w[2][c.day], s[27][c.day] / (s[2][c.day] * c.h), 1e-13);
        EXPECT_NEAR(w[20][c.day] / w[2][c.day], s[20][c.day] / s[2][c.day], 1e-13);
    }
}

TEST(GrowParts, AFallingShareIsClampedAndThePartKeepsItsWeightBeforeRescaling) {
    auto m = steadyShares(kMales, kDay);
    m->PartShare[1][9][kDay] = 0.2;  // far below the day before: negative marginal share
    const double liverBefore = m->PartWeight[1][9][kDay - 1];
    GrowParts(*m, kMales, kDay, 0, 0, 0.1, 0.2);
    // Blood grows by its marginal share (its share), the liver not at all; both rescaled alike.
    const double bloodGrown =
        kBefore * m->PartShare[1][2][kDay] / 100 + (kAfter - kBefore) / 100 * m->PartShare[1][2][kDay];
    EXPECT_NEAR(m->PartWeight[1][9][kDay] / m->PartWeight[1][2][kDay], liverBefore / bloodGrown, 1e-13);
}

TEST(GrowParts, FemalePartsAreRescaledAroundTheMeatAndFatPad) {
    auto m = steadyShares(kFemales, kDay);
    // No surplus energy cost (e - a0 <= 0): every part grows by its marginal share.
    std::array<double, 29> grown{};
    double sum = 0;
    for (int p = 2; p <= 28; ++p) {
        grown[p] = m->PartWeight[2][p][kDay - 1] + (kAfter - kBefore) / 100 * m->PartShare[2][p][kDay];
        sum += grown[p];
    }
    const double held = grown[14] + grown[12] + grown[16] + grown[27];
    GrowParts(*m, kFemales, kDay, 0, 0, 0.5, 0.5);
    for (int p = 2; p <= 28; ++p) {
        EXPECT_NEAR(m->PartWeight[2][p][kDay], (kAfter - held) * grown[p] / (sum - held), 1e-11) << p;
    }
    // The parts add up to sum x (B - F) / (sum - F), not to the live weight.
    EXPECT_NEAR(sumOfParts(*m, 2, kDay), sum * (kAfter - held) / (sum - held), 1e-10);
    EXPECT_GT(std::abs(sumOfParts(*m, 2, kDay) - kAfter), 1);
    EXPECT_NEAR(m->PartWeight[2][kPartSum][kDay], sum, 1e-11);  // the sum slot keeps the sum before
}

TEST(GrowParts, SurplusEnergyCostGoesIntoTheFemaleSkinsAndFatPad) {
    auto m = steadyShares(kFemales, kDay);
    const double surplus = 0.3;
    GrowParts(*m, kFemales, kDay, 0, 0, 0.2, 0.2 + surplus);
    const auto& w = m->PartWeight[2];
    const auto& s = m->PartShare[2];
    const double gain = kAfter - kBefore;
    const auto grownSkin = [&](int p, double c) {
        return kBefore * s[p][kDay] / 100 + (surplus * c + s[p][kDay] / 100) * gain;
    };
    const double blood = kBefore * s[2][kDay] / 100 + gain / 100 * s[2][kDay];
    // Every part is rescaled by the same factor, so ratios show the increments.
    EXPECT_NEAR(w[27][kDay] / w[2][kDay], grownSkin(27, 0.248) / blood, 1e-12);
    EXPECT_NEAR(w[23][kDay] / w[2][kDay], grownSkin(23, 0.0157232 / 0.1467) / blood, 1e-12);
    EXPECT_NEAR(w[28][kDay] / w[2][kDay], grownSkin(28, 0.007068 / 0.1467) / blood, 1e-12);
}

TEST(GrowParts, DayOneSeedsTheDayZeroParts) {
    auto m = steadyShares(kMales, 1);
    for (int p = 2; p <= 28; ++p) {
        m->PartShare[2][p][0] = 2;
        m->PartShare[2][p][1] = 2;
    }
    m->BodyWeight[1][0] = 42;
    m->BodyWeight[2][0] = 40;
    m->BodyWeight[2][1] = 50;
    GrowParts(*m, kMales, 1, 0, 0, 0.1, 0.2);
    EXPECT_NEAR(m->PartWeight[1][6][0], 42 * m->PartShare[1][6][0] / 100, 1e-14);
    double sum = 0;
    for (int p = 2; p <= 28; ++p) {
        sum += 42 * m->PartShare[1][p][0] / 100;
    }
    EXPECT_NEAR(m->PartWeight[1][kPartSum][0], sum, 1e-12);

    // The female step of a mixed day seeds the female parts, without a sum, and clears the male sums.
    GrowParts(*m, kFemales, 1, 0, 0, 0.1, 0.2);
    EXPECT_EQ(m->PartWeight[2][6][0], 40 * 2.0 / 100);
    EXPECT_EQ(m->PartWeight[2][kPartSum][0], 0);
    EXPECT_EQ(m->PartWeight[1][kPartSum][0], 0);
    EXPECT_EQ(m->PartWeight[1][kPartSum][1], 0);
}

}  // namespace
}  // namespace ruvezuv
