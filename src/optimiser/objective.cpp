#include "optimiser/objective.h"

#include <array>

namespace ruvezuv {
namespace {

struct ObjectiveEntry {
    ObjectiveKind kind;
    std::string_view name;
    std::string_view label;
};

constexpr std::array<ObjectiveEntry, 4> kObjectives = {{
    {ObjectiveKind::MarginPerBird, "margin-per-bird", "Margin per bird placed"},
    {ObjectiveKind::MarginPerM2Year, "margin-per-m2-year", "Margin per m\u00b2 per year"},
    {ObjectiveKind::CostPerKgLive, "cost-per-kg-live", "Feed cost per kg live weight sold"},
    {ObjectiveKind::CostPerKgBreast, "cost-per-kg-breast", "Feed cost per kg breast meat at slaughter"},
}};

const ObjectiveEntry& entryOf(ObjectiveKind kind) {
    for (const ObjectiveEntry& e : kObjectives) {
        if (e.kind == kind) {
            return e;
        }
    }
    return kObjectives[0];
}

}  // namespace

std::string_view ObjectiveName(ObjectiveKind kind) {
    return entryOf(kind).name;
}

std::string_view ObjectiveLabel(ObjectiveKind kind) {
    return entryOf(kind).label;
}

std::optional<ObjectiveKind> ObjectiveOfName(std::string_view name) {
    for (const ObjectiveEntry& e : kObjectives) {
        if (e.name == name) {
            return e.kind;
        }
    }
    return std::nullopt;
}

bool IsMaximised(ObjectiveKind kind) {
    return kind == ObjectiveKind::MarginPerBird || kind == ObjectiveKind::MarginPerM2Year;
}

double ObjectiveValue(ObjectiveKind kind, const RunEconomics& economics) {
    switch (kind) {
        case ObjectiveKind::MarginPerBird:
            return economics.marginPerBird;
        case ObjectiveKind::MarginPerM2Year:
            return economics.marginPerM2Year;
        case ObjectiveKind::CostPerKgLive:
            return economics.feedCostPerKgLive;
        case ObjectiveKind::CostPerKgBreast:
            return economics.feedCostPerKgBreast;
    }
    return 0;
}

}  // namespace ruvezuv
