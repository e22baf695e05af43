#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "economics/economics.h"

namespace ruvezuv {

// What the optimiser makes best: two margins to raise, two feed costs to lower.
enum class ObjectiveKind { MarginPerBird, MarginPerM2Year, CostPerKgLive, CostPerKgBreast };

// "margin-per-bird", "margin-per-m2-year", "cost-per-kg-live", "cost-per-kg-breast".
std::string_view ObjectiveName(ObjectiveKind kind);
std::optional<ObjectiveKind> ObjectiveOfName(std::string_view name);
// "Margin per bird placed" and the like, for windows and text output.
std::string_view ObjectiveLabel(ObjectiveKind kind);

bool IsMaximised(ObjectiveKind kind);
// The objective's value from a run's economics.
double ObjectiveValue(ObjectiveKind kind, const RunEconomics& economics);
// The value the search raises: the objective itself, or its negative for a cost.
inline double ObjectiveScore(ObjectiveKind kind, double value) {
    return IsMaximised(kind) ? value : -value;
}

}  // namespace ruvezuv
