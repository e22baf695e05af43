#pragma once
#include <array>
#include <vector>

#include "location/growth_model_file.h"
#include "model/model_state.h"
#include "model/simulation.h"

namespace ruvezuv {

// What a run on the nutrient-response model needs beyond the model state: the Location's adjustments
// of the breed's potential and the house temperatures of weeks 1..15 (the state's reference
// temperatures are the bird's comfort).
struct ResponseChoice {
    GrowthModelSettings settings;
    std::array<double, 16> houseTemperature{};
};

// The house temperatures of a Location's files (weeks 1..15), or the reference temperatures of the
// state where the files give none.
std::array<double, 16> HouseTemperatures(const std::vector<double>& weeks, const ModelState& m);

// A growth run of the state's programme, flock and target on the nutrient-response model, in place of
// RunSimulation: it leaves in the state what the run summary, the days of change, the economics and the
// daily tables read (daily weights and intakes, breast and leg meat, feed eaten per diet, the final age,
// weight and feed:gain, the day-99 totals, what limited each day). Amino acids on the Total basis are
// taken at the model's stated digestibility. Breast meat and leg meat (in the thigh-meat slot, the drum
// slot left 0) come from the body protein the run retained.
RunEnd RunResponseSimulation(ModelState& m, const ResponseChoice& choice);

// DayIntakeLimit codes: what held a response day back when no amino acid did.
inline constexpr Int16 kDayPotential = 1;
inline constexpr Int16 kDayIntakeCapacity = 2;
inline constexpr Int16 kDayHeat = 3;

}  // namespace ruvezuv
