#include "feedimport/feed_import_cost.h"

#include <algorithm>
#include <cctype>

#include "mainwin/unit_change.h"
#include "model/units.h"
#include "numfmt/numfmt.h"

namespace ruvezuv {
namespace {

constexpr int kPerKg = 0;
constexpr int kPerTonne = 1;
constexpr int kCostUnits = 5;

// A cost converted as the cost unit `unit` converts it: direction 1 from a cost in that unit to the
// cost of one kilogram, 2 back.
double convertedIn(ModelState& m, int unit, Int16 direction, double cost) {
    const Int16 held = m.CostUnit;
    m.CostUnit = static_cast<Int16>(unit);
    const double value = ConvertCost(m, direction, cost);
    m.CostUnit = held;
    return value;
}

std::string unitName(const ComboBox& box, int unit) {
    static const char* const names[] = {"Cost/kg", "Cost/tonne", "Cost/lb", "Cost/ton", "Cost/100 lb"};
    if (unit >= 0 && unit < static_cast<int>(box.items.size()))
        return box.items[static_cast<std::size_t>(unit)];
    return unit >= 0 && unit < kCostUnits ? names[unit] : "?";
}

}  // namespace

int CostUnitOfText(const std::string& unitText) {
    std::string t;
    for (char ch : unitText)
        if (!std::isspace(static_cast<unsigned char>(ch)))
            t += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    // What follows the last "/" or "per" names the quantity.
    const std::size_t slash = t.rfind('/');
    const std::size_t per = t.rfind("per");
    if (slash != std::string::npos && (per == std::string::npos || slash > per))
        t = t.substr(slash + 1);
    else if (per != std::string::npos)
        t = t.substr(per + 3);
    else
        return -1;
    if (t == "kg" || t == "kilo" || t == "kilogram" || t == "kilogramme")
        return 0;
    if (t == "t" || t == "mt" || t == "tonne" || t == "tonnes" || t == "1000kg" || t == "metricton")
        return kPerTonne;
    if (t == "lb" || t == "lbs" || t == "pound")
        return 2;
    if (t == "ton" || t == "tons" || t == "st" || t == "shortton" || t == "2000lb")
        return 3;
    if (t == "100lb" || t == "100lbs" || t == "cwt")
        return 4;
    return -1;
}

ImportedCostUnit ChooseImportedCostUnit(FeedImportContext& ctx, bool newLocation) {
    ImportedCostUnit u;
    const std::string& text = ctx.state().CostUnitText;
    const int named = CostUnitOfText(text);
    u.databaseUnit = named >= 0 ? named : kPerTonne;
    ComboBox& box = ctx.app.form().costUnitChoice;
    const std::string given = named >= 0 ? "The database gives its diet costs in \"" + text + "\""
                                         : "The database names no known cost unit" +
                                               (text.empty() ? std::string() : " (\"" + text + "\")") +
                                               ", so its diet costs were taken as per tonne";
    // One rule for the window and the command line: an existing Location keeps its own unit, and a new
    // one is per kg, the program's first unit and the one the shipped Locations use. A new Location
    // does not take the unit of the Location shown before: that would be a setting of another Location,
    // and would make the result depend on which front end ran the import.
    const bool own = !newLocation && box.listIndex >= 0 && box.listIndex < kCostUnits;
    if (!own)
        box.select(kPerKg);
    u.locationUnit = box.listIndex;
    const std::string unit = unitName(box, u.locationUnit);
    if (u.locationUnit == u.databaseUnit)
        u.note = given + ", the Location's feed cost unit (" + unit + ").";
    else if (own)
        u.note = given + "; they were converted to the Location's feed cost unit, " + unit + ".";
    else
        u.note = given + "; they were converted to " + unit + ", the feed cost unit of a new Location.";
    ctx.app.model.CostUnit = static_cast<Int16>(u.locationUnit);
    return u;
}

std::string ImportedCostText(FeedImportContext& ctx, const ImportedCostUnit& units, double cost) {
    if (units.locationUnit == units.databaseUnit)
        return FormatSig4(cost);
    ModelState& m = ctx.app.model;
    return ConvertedValueText(
        convertedIn(m, units.locationUnit, 2, convertedIn(m, units.databaseUnit, 1, cost)));
}

}  // namespace ruvezuv
