#include "presentation/unit_words.h"

#include "model/diet_table_rows.h"

#include <array>

namespace ruvezuv {
namespace {

template <std::size_t N>
std::string pick(const std::array<const char*, N>& words, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= N)
        return {};
    return words[static_cast<std::size_t>(index)];
}

constexpr int kLastRow = 19;

std::string spaced(const std::string& first, const std::string& rest) {
    return first.empty() ? std::string() : first + rest;
}

}  // namespace

std::string WeightUnitWord(int weightUnit) {
    return pick(std::array{"kg", "lb", "g"}, weightUnit);
}

std::string EnergyUnitWord(int energyUnit) {
    return pick(std::array{"kcal/kg", "kcal/lb", "Mcal/kg", "Mcal/lb", "MJ/kg"}, energyUnit);
}

std::string CostUnitWord(int costUnit) {
    return pick(std::array{"per kg", "per tonne", "per lb", "per ton", "per 100 lb"}, costUnit);
}

ResultBoxUnits ResultUnits(const UnitChoice& units) {
    const std::string w = WeightUnitWord(units.weight);
    ResultBoxUnits r;
    r.flockWeight = w;
    // A ratio of two weights in the same unit: the same figure in every weight unit.
    r.feedConversion = w.empty() ? "feed / gain" : w + " feed / " + w + " gain";
    r.age = "days";
    r.costPerBird = "per bird";
    r.carcass = w.empty() ? "breast, leg meat" : w + " breast, " + w + " leg meat";
    return r;
}

std::string DietRowUnit(int row, const UnitChoice& units) {
    switch (row) {
        case kDayOfChangeRow:
            return "day";
        case kFeedCostRow:
            return CostUnitWord(units.cost);
        case kFeedWeightRow:
            return spaced(WeightUnitWord(units.weight), " per bird");
        case kEnergyRow:
            return EnergyUnitWord(units.energy);
        default:
            break;
    }
    return row > kEnergyRow && row <= kLastRow ? "%" : std::string();
}

}  // namespace ruvezuv
