#include "ingredients/amino_acid_basis.h"

#include <map>
#include <optional>
#include <string_view>

#include "ingredients/nutrient_names.h"

namespace ruvezuv {
namespace {

constexpr std::string_view kSuffix = " digestibility";

// The amino acid a column stands for, if it is one.
std::optional<NutrientIndex> aminoAcidOf(std::string_view name) {
    const std::optional<KnownNutrient> known = KnownNutrientOf(name);
    if (!known || !known->diet || *known->diet < kArginine || *known->diet > kValine) {
        return std::nullopt;
    }
    return known->diet;
}

// The amino acid a coefficient column belongs to, if it is one.
std::optional<NutrientIndex> coefficientOf(std::string_view name) {
    if (name.size() <= kSuffix.size() || name.substr(name.size() - kSuffix.size()) != kSuffix) {
        return std::nullopt;
    }
    return aminoAcidOf(name.substr(0, name.size() - kSuffix.size()));
}

std::string mismatch(const IngredientLibrary& library, const std::string& basis) {
    return "The ingredient library holds " + library.aminoAcidBasis +
           " amino acids and the Location's diet table " + basis + " amino acids";
}

}  // namespace

std::string AminoAcidBasisName(int locationBasis) {
    return locationBasis == 0 ? "Total" : "Avail";
}

Result<IngredientLibrary> OnAminoAcidBasis(const IngredientLibrary& library, const std::string& basis) {
    using R = Result<IngredientLibrary>;
    if (library.aminoAcidBasis == basis) {
        return library;
    }
    std::map<NutrientIndex, std::size_t> amino;
    std::map<NutrientIndex, std::size_t> coefficient;
    for (std::size_t c = 0; c < library.nutrientNames.size(); ++c) {
        if (const auto a = coefficientOf(library.nutrientNames[c])) {
            coefficient.emplace(*a, c);
        } else if (const auto b = aminoAcidOf(library.nutrientNames[c])) {
            amino.emplace(*b, c);
        }
    }
    std::string missing;
    for (const auto& [a, column] : amino) {
        if (!coefficient.count(a)) {
            missing += (missing.empty() ? "" : ", ") + library.nutrientNames[column] + std::string(kSuffix);
        }
    }
    if (!missing.empty()) {
        return R::failure(mismatch(library, basis) + "; converting needs the digestibility columns " +
                          missing + " in the library (per cent, per ingredient), or a library on the " +
                          basis + " basis");
    }
    const bool toAvailable = basis == "Avail";
    IngredientLibrary out = library;
    out.aminoAcidBasis = basis;
    for (Ingredient& ingredient : out.ingredients) {
        for (const auto& [a, column] : amino) {
            const double k = ingredient.nutrients[coefficient.at(a)] / 100;
            double& value = ingredient.nutrients[column];
            if (toAvailable) {
                value = value * k;
            } else if (value != 0 && !(k > 0)) {
                return R::failure(mismatch(library, basis) + "; " + ingredient.name + " holds " +
                                  library.nutrientNames[column] +
                                  " with a digestibility of 0, so its total " + "cannot be known");
            } else if (value != 0) {
                value = value / k;
            }
        }
    }
    // The coefficients are no nutrients of a feed: they leave the converted library.
    for (std::size_t c = out.nutrientNames.size(); c-- > 0;) {
        if (coefficientOf(out.nutrientNames[c])) {
            out.nutrientNames.erase(out.nutrientNames.begin() + static_cast<std::ptrdiff_t>(c));
            for (Ingredient& ingredient : out.ingredients) {
                ingredient.nutrients.erase(ingredient.nutrients.begin() + static_cast<std::ptrdiff_t>(c));
            }
        }
    }
    return out;
}

}  // namespace ruvezuv
