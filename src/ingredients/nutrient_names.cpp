#include "ingredients/nutrient_names.h"

#include <array>
#include <cctype>
#include <string>
#include <utility>
#include <vector>

namespace ruvezuv {
namespace {

struct Spellings {
    KnownNutrient nutrient;
    // Further names, compared without case, blanks and punctuation; the diet table's row headings
    // ("Methionin %", "Met_Cys %", "Avail. Phos %") among them.
    std::array<std::string_view, 5> aliases;
};

constexpr NutrientUnit kKcal = NutrientUnit::kKcalPerKg;
constexpr NutrientUnit kPct = NutrientUnit::kPercent;

constexpr std::array<Spellings, 24> kKnown{{
    // The library's ME is nitrogen-corrected apparent ME, AMEn.
    {{"ME", kEnergy, kKcal}, {"Energy", "AMEn", "Metabolisable energy", "Metabolizable energy", ""}},
    {{"CP", kProtein, kPct}, {"Protein", "Crude protein", "", "", ""}},
    {{"Arg", kArginine, kPct}, {"Arginine", "", "", "", ""}},
    {{"His", kHistidine, kPct}, {"Histidine", "", "", "", ""}},
    {{"Lys", kLysine, kPct}, {"Lysine", "", "", "", ""}},
    {{"Trp", kTryptophan, kPct}, {"Tryptophan", "Tryptophane", "", "", ""}},
    {{"PheTyr", kPheTyr, kPct}, {"Phe + Tyrosine", "Phe + Tyr", "Phenylalanine + Tyrosine", "", ""}},
    {{"Phe", kPhenylalanine, kPct}, {"Phenylalanine", "Pheny", "", "", ""}},
    {{"MetCys", kMetCys, kPct}, {"Met + Cys", "Methionine + Cystine", "TSAA", "", ""}},
    {{"Met", kMethionine, kPct}, {"Methionine", "Methionin", "", "", ""}},
    {{"Thr", kThreonine, kPct}, {"Threonine", "", "", "", ""}},
    {{"Leu", kLeucine, kPct}, {"Leucine", "", "", "", ""}},
    {{"Ile", kIsoleucine, kPct}, {"Isoleucine", "", "", "", ""}},
    {{"Val", kValine, kPct}, {"Valine", "", "", "", ""}},
    {{"Ca", kCalcium, kPct}, {"Calcium", "", "", "", ""}},
    {{"AvP", kAvailPhos, kPct}, {"Available phosphorus", "Avail. Phos", "Available P", "Avail P", ""}},
    {{"Na", std::nullopt, kPct}, {"Sodium", "", "", "", ""}},
    {{"K", std::nullopt, kPct}, {"Potassium", "", "", "", ""}},
    {{"Cl", std::nullopt, kPct}, {"Chloride", "Chlorine", "", "", ""}},
    {{"TotalP", std::nullopt, kPct}, {"Total P", "Total phosphorus", "Phosphorus", "", ""}},
    {{"PhytP", std::nullopt, kPct}, {"Phytate P", "Phytate phosphorus", "Phytin P", "", ""}},
    {{"Fat", std::nullopt, kPct}, {"Crude fat", "Ether extract", "EE", "", ""}},
    {{"Fibre", std::nullopt, kPct}, {"Crude fibre", "Crude fiber", "Fiber", "CF", ""}},
    {{"Linoleic", std::nullopt, kPct}, {"Linoleic acid", "C18:2", "", "", ""}},
}};

// "Avail. Phos %" and "availphos" alike: lower case, letters and digits only.
std::string key(std::string_view name) {
    std::string k;
    for (const char c : name)
        if (std::isalnum(static_cast<unsigned char>(c)))
            k.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    return k;
}

// Every spelling's key with its nutrient, made once: a formulation looks names up for every limit.
const std::vector<std::pair<std::string, KnownNutrient>>& spellingKeys() {
    static const std::vector<std::pair<std::string, KnownNutrient>> keys = [] {
        std::vector<std::pair<std::string, KnownNutrient>> k;
        for (const Spellings& s : kKnown) {
            k.emplace_back(key(s.nutrient.column), s.nutrient);
            for (const std::string_view alias : s.aliases)
                if (!alias.empty())
                    k.emplace_back(key(alias), s.nutrient);
        }
        return k;
    }();
    return keys;
}

}  // namespace

std::optional<KnownNutrient> KnownNutrientOf(std::string_view name) {
    const std::string wanted = key(name);
    if (wanted.empty())
        return std::nullopt;
    for (const auto& [k, nutrient] : spellingKeys())
        if (k == wanted)
            return nutrient;
    return std::nullopt;
}

NutrientRange NutrientValueRange(std::string_view column) {
    const std::optional<KnownNutrient> known = KnownNutrientOf(column);
    if (!known)
        return {0, kMaxOtherValue, ""};
    if (known->unit == NutrientUnit::kKcalPerKg)
        return {0, kMaxEnergyKcal, " kcal/kg"};
    return {0, 100, " %"};
}

}  // namespace ruvezuv
