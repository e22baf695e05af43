#include "flock/flock_limits.h"

#include <algorithm>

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

namespace {

// Ross 308 broiler performance objectives of 2019 (Aviagen; reported by Poultry Network, "Aviagen cuts
// target FCR in new guidelines", 2019): feed conversion 1.53 for birds grown to 2.5 kg.
constexpr double kObjectiveKg = 2.5;
constexpr double kObjectiveFeedToGain = 1.53;
// The field correction of feed conversion for live weight, 0.04 per 100 g (Poultry Performance Plus,
// "Corrected feed conversion ratio"): lighter birds convert better by this much.
constexpr double kFeedToGainPerKg = 0.4;

}  // namespace

double BestBreedFeedToGainFloor(double kg) {
    return kObjectiveFeedToGain - kFeedToGainPerKg * std::max(0.0, kObjectiveKg - kg);
}

bool FeedToGainPlausible(double feedToGain, double kg) {
    if (!(kg > 0))
        return true;
    return !(feedToGain < BestBreedFeedToGainFloor(kg) - kImplausibleFeedToGainMargin);
}

std::string ImplausibleFeedToGainText(double kg) {
    return "is implausible at " + FormatSig4(kg) +
           " kg: no breed's flock converts feed that well (the best breed's objective there is about " +
           FormatSig4(BestBreedFeedToGainFloor(kg)) + ", and a figure more than " +
           FormatSig4(kImplausibleFeedToGainMargin) +
           " below it is taken for an error of typing or weighing); check the feed and weight records";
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
