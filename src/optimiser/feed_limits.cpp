#include "optimiser/feed_limits.h"

#include "numfmt/numfmt.h"

namespace ruvezuv {
namespace {

std::optional<std::string> columnOf(const IngredientLibrary& library, NutrientIndex n) {
    for (const std::string& name : library.nutrientNames) {
        if (DietNutrientOf(name) == n) {
            return name;
        }
    }
    return std::nullopt;
}

void addMinimum(FeedSpecification& spec, const IngredientLibrary& library, NutrientIndex n, double tableValue,
                double fallback) {
    const std::optional<std::string> column = columnOf(library, n);
    if (column) {
        spec.limits.push_back({*column, "", tableValue > 0 ? tableValue : fallback, std::nullopt});
    }
}

}  // namespace

std::vector<FeedSpecification> OtherFeedLimits(const ProgrammeSetup& setup, const IngredientLibrary& library,
                                               const std::optional<FeedSpecification>& user) {
    std::vector<FeedSpecification> limits;
    for (int d = 1; d <= setup.dietCount; ++d) {
        if (user) {
            limits.push_back(*user);
            continue;
        }
        const DietColumnTexts& column = setup.currentColumns[static_cast<std::size_t>(d - 1)];
        FeedSpecification spec;
        addMinimum(spec, library, kCalcium, ParseNumberOf(column[kCalcium + 3]), kDefaultCalciumMin);
        addMinimum(spec, library, kAvailPhos, ParseNumberOf(column[kAvailPhos + 3]), kDefaultAvailPhosMin);
        if (const std::optional<std::size_t> na = library.nutrientColumn("Na")) {
            spec.limits.push_back({library.nutrientNames[*na], "", kDefaultSodiumMin, kDefaultSodiumMax});
        }
        limits.push_back(std::move(spec));
    }
    return limits;
}

std::vector<std::string> LimitsTheLibraryLacks(const ProgrammeSetup& setup,
                                               const IngredientLibrary& library) {
    std::vector<std::string> lacking;
    for (int n = kEnergy; n <= kValine; ++n) {
        const auto ni = static_cast<std::size_t>(n);
        bool asked = n == kEnergy || n == kProtein;
        for (int d = 1; d <= setup.dietCount && !asked; ++d)
            asked = setup.base.DietNutrients[static_cast<std::size_t>(d)][ni] > 0;
        const auto nutrient = static_cast<NutrientIndex>(n);
        if (asked && !columnOf(library, nutrient))
            lacking.push_back(std::string(NutrientColumnName(nutrient)) + " min");
    }
    return lacking;
}

std::string LimitsTheLibraryLacksText(const std::vector<std::string>& limits) {
    std::string nutrients;
    std::string names;
    for (std::size_t i = 0; i < limits.size(); ++i) {
        const std::string sep = i == 0 ? "" : i + 1 == limits.size() ? " and " : ", ";
        nutrients += sep + limits[i].substr(0, limits[i].size() - 4);
        names += sep + limits[i];
    }
    return "The ingredient library has no " + nutrients + " (or another spelling of " +
           (limits.size() == 1 ? "it" : "them") + "): the feeds' limit" + (limits.size() == 1 ? " " : "s ") +
           names + " cannot be applied";
}

}  // namespace ruvezuv
