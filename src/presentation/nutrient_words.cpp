#include "presentation/nutrient_words.h"

#include "model/diet_table_rows.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace ruvezuv {
namespace {

constexpr std::array<const char*, 20> kRowNames = {
    "Diet Type", "Day of Change", "Feed Cost",  "Feed Weight", "Energy",        "Protein",    "Arginine",
    "Histidine", "Lysine",        "Tryptophan", "Phe + Tyr",   "Phenylalanine", "Met + Cys",  "Methionine",
    "Threonine", "Leucine",       "Isoleucine", "Valine",      "Calcium",       "Avail. Phos"};
constexpr int kFirstNutrientRow = 4;

// Spellings the program, its Location files and feed databases have used, without blanks, in lower
// case, with the row they stand for.
constexpr std::array<std::pair<const char*, int>, 14> kVariants = {{{"tryptophane", 9},
                                                                    {"tryptophan", 9},
                                                                    {"phe+tyrosine", 10},
                                                                    {"phe+tyr", 10},
                                                                    {"pheny", 11},
                                                                    {"phenylalanine", 11},
                                                                    {"met_cys", 12},
                                                                    {"met+cys", 12},
                                                                    {"methionin", 13},
                                                                    {"methionine", 13},
                                                                    {"threonine", 14},
                                                                    {"leucine", 15},
                                                                    {"isoleucine", 16},
                                                                    {"valine", 17}}};

std::string squeezed(const std::string& text) {
    std::string out;
    for (const char c : text)
        if (c != ' ' && c != '%')
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

std::string DietRowWord(int row) {
    if (row < 0 || row >= static_cast<int>(kRowNames.size()))
        return {};
    return kRowNames[static_cast<std::size_t>(row)];
}

std::string DietRowCaption(int row, const UnitChoice& units) {
    std::string name = DietRowWord(row);
    const std::string unit = DietRowUnit(row, units);
    if (unit.empty())
        return name;
    if (unit == "%")
        return name + " %";
    return name + " (" + unit + ")";
}

std::string NutrientName(int nutrient) {
    if (nutrient < 1 || nutrient > 16)
        return {};
    return DietRowWord(nutrient + kFirstNutrientRow - 1);
}

std::string AminoAcidWord(int aminoAcid) {
    if (aminoAcid < 1 || aminoAcid > 12)
        return {};
    return NutrientName(aminoAcid + 2);
}

std::string UnifiedNutrientHeading(const std::string& heading) {
    const std::string key = squeezed(heading);
    const auto hit =
        std::find_if(kVariants.begin(), kVariants.end(), [&](const auto& v) { return key == v.first; });
    if (hit == kVariants.end())
        return heading;
    const bool percent = heading.find('%') != std::string::npos;
    return DietRowWord(hit->second) + (percent ? " %" : "");
}

}  // namespace ruvezuv
