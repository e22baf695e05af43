#pragma once
#include <nlohmann/json.hpp>

#include "economics/economics.h"

namespace ruvezuv::cli {

// The economics of a run: {"valid": false, "problem": ...} for a run that was not valued, else every
// figure of RunEconomics under its field name (money in the feed cost's currency, per bird placed).
nlohmann::json EconomicsJson(const RunEconomics& e);
// The settings the run was valued with; an optional price not set is null.
nlohmann::json EconomicSettingsJson(const EconomicSettings& s);

}  // namespace ruvezuv::cli
