#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "model/model_state.h"

namespace ruvezuv {

// What a nutrient column's numbers are: energy in kcal/kg, a share of the feed in per cent, or a unit
// the program does not know (a column the user added, such as a vitamin in mg/kg).
enum class NutrientUnit { kKcalPerKg, kPercent, kOther };

// A nutrient the program knows by its column name and the other spellings nutritionists and the
// diet table use for it.
struct KnownNutrient {
    std::string_view column;            // the shipped library's column name: "ME", "Lys", "Na"
    std::optional<NutrientIndex> diet;  // the diet-table row it stands for, if any
    NutrientUnit unit = NutrientUnit::kPercent;
};

// The known nutrient a name stands for: the column name or any usual spelling, ignoring case, blanks
// and punctuation ("Lysine", "Sodium", "Avail. Phos", "Met + Cys", "AMEn", "Crude fibre").
std::optional<KnownNutrient> KnownNutrientOf(std::string_view name);

// The range a library value of a column must lie in, and how a message names its unit. Energy
// 0..kMaxEnergyKcal, per-cent nutrients 0..100, columns of an unknown unit 0..kMaxOtherValue.
struct NutrientRange {
    double low = 0;
    double high = 0;
    const char* unit = "";
};
NutrientRange NutrientValueRange(std::string_view column);

// The densest feed energy there is: fats and oils hold about 8,800–9,000 kcal ME/kg (NRC 1994,
// Nutrient Requirements of Poultry, Table 9-1, fats and oils), so 10,000 kcal/kg bounds every
// ingredient and every feed.
inline constexpr double kMaxEnergyKcal = 10000;
// A column of a unit the program does not know is at most a million: a whole kilogram in mg/kg.
inline constexpr double kMaxOtherValue = 1e6;
// The dearest price per tonne a library may hold: above any ingredient in any currency, and far from
// the magnitudes the solver's arithmetic cannot take.
inline constexpr double kMaxPricePerTonne = 1e9;

}  // namespace ruvezuv
