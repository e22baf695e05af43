#pragma once
#include <optional>
#include <string>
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

// The limits the feeds of this programme need that the library cannot take: energy and protein minima
// always, an amino acid's minimum when the diet table holds that amino acid, each named as in a
// binding limit ("ME min", "Lys min") when the library has no column for its nutrient. A search over
// such a library would leave those nutrients unlimited, so callers refuse it with this list.
std::vector<std::string> LimitsTheLibraryLacks(const ProgrammeSetup& setup, const IngredientLibrary& library);
// "The ingredient library has no ME and Lys: the limits ME min and Lys min cannot be applied".
std::string LimitsTheLibraryLacksText(const std::vector<std::string>& limits);

}  // namespace ruvezuv
