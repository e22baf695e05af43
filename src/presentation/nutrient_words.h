#pragma once
#include <string>

#include "presentation/unit_words.h"

namespace ruvezuv {

// One name per diet-table row whatever heading a Location file or a feed database gave the row
// ("Methionin %", "Met_Cys %", "Pheny %" all have one name here): "Diet Type", ..., "Lysine",
// "Tryptophan", "Met + Cys", "Avail. Phos". Empty for rows past the table.
std::string DietRowWord(int row);

// The heading a window shows for diet-table row `row`: its name and unit, "Energy (kcal/kg)",
// "Lysine %", "Feed Weight (kg per bird)".
std::string DietRowCaption(int row, const UnitChoice& units);

// Nutrient 1..16 (the diet-table row minus 3) and amino acid 1..12 (arginine .. valine) by that name.
std::string NutrientName(int nutrient);
std::string AminoAcidWord(int aminoAcid);

// A nutrient heading as a table shows it ("Tryptophane %", "Pheny %", "Met + Cys %  "), given its one
// name with the same unit mark ("Tryptophan %"); any other text comes back as it is.
std::string UnifiedNutrientHeading(const std::string& heading);

}  // namespace ruvezuv
