#pragma once
#include <string>
#include <vector>

namespace ruvezuv {

// How much work naming a conflict may take. kQuick: one deletion filter, the specification's own
// limits tried alone before any ingredient's inclusion limit. kThorough: besides, the filter from
// several orders and an exact search for a smaller set among the limits found, and for each limit of
// the conflict what relaxing it does.
enum class ConflictSearch { kQuick, kThorough };

// What dropping one limit of a conflict does: a feed can be made from the rest, or another conflict
// remains (named like the conflict itself).
struct ConflictRelief {
    std::string limit;
    bool feasibleWithout = false;
    std::vector<std::string> nextConflict;
};

}  // namespace ruvezuv
