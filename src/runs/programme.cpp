#include "runs/programme.h"

#include "model/diet_table_rows.h"

namespace ruvezuv {

namespace {

// The number of a diet that a row holds; none for the name row and rows past the table.
template <class Diet>
auto cellOf(Diet& d, int row) -> decltype(&d.changeDay) {
    switch (row) {
        case kDayOfChangeRow:
            return &d.changeDay;
        case kFeedCostRow:
            return &d.costPerKg;
        case kFeedWeightRow:
            return &d.allotment;
        case kEnergyRow:
            return &d.energy;
        default:
            break;
    }
    const int nutrient = row - kNutrientRowOffset;
    if (nutrient < kProtein || nutrient > kAvailPhos)
        return nullptr;
    return &d.nutrients[static_cast<std::size_t>(nutrient)];
}

bool hasDiet(const Programme& programme, int diet) {
    return diet >= 1 && diet <= static_cast<int>(programme.diets.size());
}

}  // namespace

bool SetProgrammeCell(Programme& programme, int row, int diet, double value) {
    if (!hasDiet(programme, diet))
        return false;
    double* cell = cellOf(programme.diets[static_cast<std::size_t>(diet - 1)], row);
    if (!cell)
        return false;
    *cell = value;
    return true;
}

double ProgrammeCell(const Programme& programme, int row, int diet) {
    if (!hasDiet(programme, diet))
        return 0;
    const double* cell = cellOf(programme.diets[static_cast<std::size_t>(diet - 1)], row);
    return cell ? *cell : 0;
}

std::optional<Sex> SexOfText(const std::string& text) {
    if (text == "Mixed")
        return kMixed;
    if (text == "Males")
        return kMales;
    if (text == "Females")
        return kFemales;
    return std::nullopt;
}

}  // namespace ruvezuv
