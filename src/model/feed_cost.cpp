#include "model/feed_cost.h"

#include <algorithm>

#include "model/units.h"

namespace ruvezuv {

double FeedCostPerBird(const ModelState& m) {
    // Cost per kg times the kilograms eaten: the feed eaten is kept in kg, so no weight unit enters.
    double sum = 0;
    const int count = std::clamp<int>(m.DietCount, 0, kMaxDiets);
    for (int d = 1; d <= count; ++d) {
        const auto di = static_cast<std::size_t>(d);
        sum = sum + ConvertCost(m, 1, m.DietCost[di]) * m.DietFeedEaten[di];
    }
    return sum;
}

}  // namespace ruvezuv
