#pragma once
#include <string>

namespace ruvezuv::response {

// The genetic potential of one sex: a Gompertz curve of feather-free body protein P (g), grown as
// dP/dt = B P ln(Pm / P) from the day-old protein.
struct Potential {
    double matureProtein = 0;   // Pm, g
    double rate = 0;            // B, per day
    double initialProtein = 0;  // P at placement, g
};

// What a Location's calibration changes in the breed's potential and in maintenance.
struct Adjustments {
    double rateScale = 1;         // multiplies B
    double matureScale = 1;       // multiplies Pm
    double maintenanceScale = 1;  // multiplies maintenance energy
};

// The potential of a breed of the program's breed list, by name; a name without a default of its own
// gets the general broiler's. `source` says where the values come from.
struct BreedPotential {
    Potential males;
    Potential females;
    std::string source;
};
BreedPotential DefaultPotential(const std::string& breed);

// The potential with the adjustments applied.
Potential Adjusted(const Potential& potential, const Adjustments& adjustments);

}  // namespace ruvezuv::response
