#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "model/model_state.h"

namespace ruvezuv {

// The unit choices a programme's numbers are given in (list indexes of the main window's unit boxes).
struct Units {
    Int16 energy = 0;
    Int16 weight = 0;
    Int16 cost = 0;
    Int16 aminoAcidBasis = 0;
};

// One diet of a feeding programme as numbers, in the programme's units.
struct ProgrammeDiet {
    std::string name;
    double changeDay = 0;  // the day of change it was given (days)
    double costPerKg = 0;  // in the cost unit
    double allotment = 0;  // feed per bird, in the weight unit
    double energy = 0;     // in the energy unit
    // Indexed by NutrientIndex, protein to available phosphorus; the cost and energy slots are unused.
    std::array<double, kAvailPhos + 1> nutrients{};
};

// A feeding programme: the diets fed in turn, with the units their numbers are given in. At most five
// diets are fed; more are not run.
struct Programme {
    Units units;
    std::vector<ProgrammeDiet> diets;
};

// What a run is asked for: the flock's sex and the live weight to grow it to, in the programme's
// weight unit. A run without a sex (a Location whose flock sex was never chosen) is refused.
struct RunRequest {
    std::optional<Sex> sex;
    double targetWeight = 0;
    bool withLimiting = true;  // what held each diet's growth back: a report wants it, a search does not
};

// A diet-table row's number of a diet (rows as the table numbers them: 1 day of change, 2 feed cost,
// 3 feed weight, 4 energy, nutrient n in row n + 3 down to 19 available phosphorus), for the callers
// that address a programme as the table does. False, and nothing changed, for a row or a diet the
// programme does not have.
bool SetProgrammeCell(Programme& programme, int row, int diet, double value);
// That number; 0 for a row or a diet the programme does not have.
double ProgrammeCell(const Programme& programme, int row, int diet);

// The sex a flock sex box's entry names ("Mixed", "Males", "Females"); none for any other text.
std::optional<Sex> SexOfText(const std::string& text);

}  // namespace ruvezuv
