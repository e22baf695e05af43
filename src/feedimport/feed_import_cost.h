#pragma once
#include <string>

#include "feedimport/feed_import.h"

namespace ruvezuv {

// The position in the feed-cost box (0 per kg, 1 per tonne, 2 per lb, 3 per ton, 4 per 100 lb) of a
// formulation database's cost unit ("$/t", "EUR/tonne", "per 100 lb"); -1 when it names none of them.
int CostUnitOfText(const std::string& unitText);

// How the database's diet costs enter the diet table: converted into the unit of the Location's cost
// box, the Location's own for an existing Location and per kg for a new one (or for one whose box shows
// none). A database that names no known unit is taken as per tonne, as formulation systems give their
// costs.
struct ImportedCostUnit {
    int databaseUnit = 1;
    int locationUnit = 1;
    std::string note;  // what was done, for the window
};
ImportedCostUnit ChooseImportedCostUnit(FeedImportContext& ctx, bool newLocation);

// A database cost in the Location's unit, as the diet table shows it.
std::string ImportedCostText(FeedImportContext& ctx, const ImportedCostUnit& units, double cost);

}  // namespace ruvezuv
