#pragma once
#include <string>

#include "feedimport/feed_import.h"

namespace ruvezuv {

// On which basis the database gives the amino acids matched to target rows 4 (ARGININE) to 15
// (VALINE), as their names say it ("DIG LYSINE", "SID Met+Cys", "Total Lysine"): Unstated when one of
// them has a plain name, Mixed when the prefixes disagree, None when no amino acid is matched.
enum class NamedAminoBasis { None, Digestible, Total, Unstated, Mixed };
NamedAminoBasis MatchedAminoBasis(FeedImportContext& ctx);

// How the import leaves the Location's amino-acid basis (0 Total, 1 Avail). A new Location takes the
// basis the names state; an existing one keeps its own, and `warning` says when the names state the
// other one, since a calibration on the wrong basis cannot reach the flock's figures.
struct ImportedAminoBasis {
    NamedAminoBasis named = NamedAminoBasis::None;
    int basis = 0;
    bool warning = false;
    std::string note;  // what was found and done, for the window; empty when no amino acid is matched
};
ImportedAminoBasis ChooseImportedAminoBasis(FeedImportContext& ctx, bool newLocation);

}  // namespace ruvezuv
