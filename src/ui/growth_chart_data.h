#pragma once
#include <string>
#include <vector>

#include "model/model_state.h"

namespace ruvezuv::ui {

// The daily curves of one run as the growth chart draws them. Weights in kilograms per bird, feed
// intake in grams per bird and day; a sex that the run did not simulate has no points.
struct GrowthRunSeries {
    std::string title;  // what the legend calls the run, e.g. "Riverbend, Mixed"
    std::vector<double> days;
    std::vector<double> maleWeight, femaleWeight, flockWeight;
    std::vector<double> maleIntake, femaleIntake, flockIntake;
    std::vector<double> breastMeat, legMeat;  // of the run's flock sex
    bool empty() const { return days.empty(); }
};

// Days 1 to the last simulated day of the run that the model state holds (day 0 is the chick).
GrowthRunSeries CollectGrowthSeries(const ModelState& m, const std::string& title);

}  // namespace ruvezuv::ui
