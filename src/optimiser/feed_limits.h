#pragma once
#include <optional>
#include <vector>

#include "formulation/formulation.h"
#include "ingredients/ingredient_library.h"
#include "optimiser/programme.h"

namespace ruvezuv {

// Typical broiler mineral minima, for feeds whose diet table gives none.
inline constexpr double kDefaultCalciumMin = 0.90;
inline constexpr double kDefaultAvailPhosMin = 0.45;
inline constexpr double kDefaultSodiumMin = 0.16;
inline constexpr double kDefaultSodiumMax = 0.23;

// What each feed must meet besides its energy and balanced protein, one specification per diet:
// the user's own limits when given (the same for every feed); otherwise calcium and available
// phosphorus at least at the diet table's values, the typical minima where the table has none, and
// sodium within its typical range. Only nutrients the library carries are limited.
std::vector<FeedSpecification> OtherFeedLimits(const ProgrammeSetup& setup, const IngredientLibrary& library,
                                               const std::optional<FeedSpecification>& user);

}  // namespace ruvezuv
