#pragma once
#include <string>
#include <string_view>

#include "model/model_state.h"

namespace ruvezuv {

// The figures a flock can be given, alike for the flock a Location is calibrated to and for the targets
// of a trial: a weight above the flock's day-0 weight and at most 10 kg, a feed:gain from 0.8 to 4 and
// an age above 0 and below 69.5 days.
inline constexpr double kHeaviestFlockKg = 10;
inline constexpr double kLowestFeedToGain = 0.8;
inline constexpr double kHighestFeedToGain = 4;
// The calibration simulates 70 days and reads the day after the flock age; the last run day is 71.
inline constexpr double kFlockAgeBelow = 69.5;

// The ranges as messages put them, after "must be" or "Set a ... ".
inline constexpr std::string_view kFeedToGainRangeText = "from 0.8 to 4";
inline constexpr std::string_view kFlockAgeRangeText = "above 0 and below 69.5 days";

// The lowest feed:gain any breed's flock is known to reach at a live weight: the best commercial breed's
// performance objective, held as a floor. The objective at 2.5 kg and the correction below it are in
// flock_limits.cpp with their sources; above 2.5 kg the objectives rise with weight, and the floor stays
// at the 2.5 kg figure, so that it never exceeds an objective.
double BestBreedFeedToGainFloor(double kg);
// A flock figure this far below the floor is taken for an error of typing or weighing, not a flock: the
// margin covers the breeds' differences and the objectives' gains of a few points a year since.
inline constexpr double kImplausibleFeedToGainMargin = 0.15;
// False for a feed:gain that no breed reaches at this weight (kg): below the floor by more than the
// margin. A weight of 0 or less (not given) says nothing.
bool FeedToGainPlausible(double feedToGain, double kg);
// Why such a figure is refused, after its name and value: "is implausible at 2.50 kg: ...".
std::string ImplausibleFeedToGainText(double kg);

// The live weight a flock of this sex (kMales, kFemales, otherwise mixed) starts from, in grams.
double DayZeroWeightGrams(const ModelState& m, int sex);

// A weight in kg above the day-0 weight of a flock of this sex and at most kHeaviestFlockKg.
bool FlockWeightInRange(const ModelState& m, int sex, double kg);
bool FeedToGainInRange(double feedToGain);
bool FlockAgeInRange(double days);

// "above the flock's day-0 weight of 0.042 and at most 10.00", both in the main window's weight unit.
std::string FlockWeightRangeText(const ModelState& m, int sex);

}  // namespace ruvezuv
