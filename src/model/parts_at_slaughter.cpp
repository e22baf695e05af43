#include "model/parts_at_slaughter.h"

#include <algorithm>
#include <cmath>

namespace ruvezuv {

double LastDayFraction(const ModelState& m) {
    const int d = std::clamp<int>(m.FinalDay, 0, kDays - 1);
    if (d < 1)
        return 1;
    const double whole = std::floor(m.FinalAge);
    if (m.FinalAge != whole)
        return std::clamp(m.FinalAge - (d - 1), 0.0, 1.0);
    // A whole age: the whole last day, or none of it when its live weight is the day before's.
    const auto x = static_cast<std::size_t>(std::clamp<int>(m.RunSex, 0, 2));
    const auto day = static_cast<std::size_t>(d);
    return m.BodyWeight[x][day] == m.BodyWeight[x][day - 1] ? 0 : 1;
}

double PartAtSlaughter(const ModelState& m, int sex, int part) {
    const int d = std::clamp<int>(m.FinalDay, 0, kDays - 1);
    const auto s = static_cast<std::size_t>(std::clamp(sex, 0, 2));
    const auto p = static_cast<std::size_t>(std::clamp(part, 1, kPartSum));
    const double last = m.PartWeight[s][p][static_cast<std::size_t>(d)];
    if (d < 1)
        return last;
    const double before = m.PartWeight[s][p][static_cast<std::size_t>(d - 1)];
    return before + (last - before) * LastDayFraction(m);
}

}  // namespace ruvezuv
