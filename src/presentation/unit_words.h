#pragma once
#include <string>

namespace ruvezuv {

// The unit choices of a Location as list positions of the weight, energy and cost boxes; -1 where a box
// has nothing chosen (its unit is then not named).
struct UnitChoice {
    int weight = 0;
    int energy = 0;
    int cost = 0;
};

// "kg", "lb", "g"; empty for no choice.
std::string WeightUnitWord(int weightUnit);
// "kcal/kg", "kcal/lb", "Mcal/kg", "Mcal/lb", "MJ/kg".
std::string EnergyUnitWord(int energyUnit);
// "per kg", "per tonne", "per lb", "per ton", "per 100 lb".
std::string CostUnitWord(int costUnit);

// The unit shown after each result box of the main window.
struct ResultBoxUnits {
    std::string flockWeight;     // "kg"
    std::string feedConversion;  // "kg feed / kg gain"
    std::string age;             // "days"
    std::string costPerBird;     // "per bird"
    std::string carcass;         // "kg breast, kg leg meat"
};
ResultBoxUnits ResultUnits(const UnitChoice& units);

// The unit of diet-table row `row` (0..19) in the chosen units: "day", "per kg" (feed cost), "kg per
// bird" (feed weight), "kcal/kg", "%"; empty for the diet name row and rows past the table.
std::string DietRowUnit(int row, const UnitChoice& units);

}  // namespace ruvezuv
