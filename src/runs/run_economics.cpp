#include "runs/run_economics.h"

#include <algorithm>

#include "model/feed_cost.h"
#include "model/units.h"
#include "runs/run_figures.h"

namespace ruvezuv {

EconomicInputs EconomicInputsOf(const ModelState& m) {
    EconomicInputs in;
    in.ageDays = m.FinalAge;
    in.liveWeightKg = m.FinalWeightKg;
    const int count = std::clamp<int>(m.DietCount, 0, kMaxDiets);
    for (int d = 1; d <= count; ++d)
        in.feedPerBirdKg = in.feedPerBirdKg + m.DietFeedEaten[static_cast<std::size_t>(d)];
    in.feedCostPerBird = FeedCostPerBird(m);
    in.breastMeatKg = BreastMeatAtSlaughterKg(m, m.RunSex);
    return in;
}

}  // namespace ruvezuv
