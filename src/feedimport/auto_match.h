#pragma once
#include <string>

#include "feedimport/feed_import.h"

namespace ruvezuv {

// The colour of a match the program proposed from the nutrient names, until the user confirms or
// replaces it (a drop, a double-click, an edit or Undo on the cell).
inline constexpr Colour kProposedMatch = rgb(255, 236, 139);

// The target row (2 ENERGY .. 15 VALINE, 16 CALCIUM, 17 AVAIL_PHOS) a formulation system's nutrient
// name stands for, ignoring case, blanks, punctuation, units and the usual aliases (ME / AMEn /
// energy, CP / crude protein, Met+Cys / TSAA, Phe+Tyr ...), with a digestible or total prefix allowed
// on protein and the amino acids; 0 when it names none of them.
struct NameMatch {
    int row = 0;
    enum class Basis { Plain, Digestible, Total } basis = Basis::Plain;
};
NameMatch MatchNutrientName(const std::string& name);

// Proposes a database nutrient for every target row 2..17 that has no match yet: the nutrient whose
// name stands for the row (a plain name first, then the prefix of the main window's amino-acid basis,
// then any other; the first listed among equals). Proposed cells are coloured and a note lists them.
// Returns the number of rows proposed.
int ProposeMatches(FeedImportContext& ctx);

// A match cell the user changed is the user's own: its proposal colour goes.
void ConfirmMatchCell(FeedImportContext& ctx, int row);

// True when at least one nutrient row (2..17) is matched to a database nutrient.
bool AnyNutrientMatched(const TableModel& target);

}  // namespace ruvezuv
