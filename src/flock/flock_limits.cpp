#include "flock/flock_limits.h"

#include "model/units.h"
#include "numfmt/numfmt.h"

namespace ruvezuv {

double DayZeroWeightGrams(const ModelState& m, int sex) {
    if (sex == kMales)
        return m.GrowthCurve[1][0];
    if (sex == kFemales)
        return m.GrowthCurve[2][0];
    return (m.GrowthCurve[1][0] + m.GrowthCurve[2][0]) * 0.5;
}

bool FlockWeightInRange(const ModelState& m, int sex, double kg) {
    const double grams = kg * 1000;
    return grams > DayZeroWeightGrams(m, sex) && grams <= kHeaviestFlockKg * 1000;
}

bool FeedToGainInRange(double feedToGain) {
    return feedToGain >= kLowestFeedToGain && feedToGain <= kHighestFeedToGain;
}

bool FlockAgeInRange(double days) {
    return days > 0 && days < kFlockAgeBelow;
}

std::string FlockWeightRangeText(const ModelState& m, int sex) {
    return "above the flock's day-0 weight of " +
           FormatSig4(ConvertWeight(m, 2, DayZeroWeightGrams(m, sex) / 1000)) + " and at most " +
           FormatSig4(ConvertWeight(m, 2, kHeaviestFlockKg));
}

}  // namespace ruvezuv
