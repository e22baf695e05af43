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

}  // namespace ruvezuv
