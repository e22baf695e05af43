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

FeedByDay FeedByDayOf(const ModelState& m) {
    // The daily intakes of the run's sex, the last day cut to the part lived.
    FeedByDay out;
    const auto x = static_cast<std::size_t>(std::clamp<int>(m.RunSex, 0, 2));
    const int last = std::clamp<int>(m.FinalDay, 0, kDays - 1);
    double eaten = 0;
    for (int day = 1; day <= last; ++day) {
        eaten = eaten + m.FeedIntake[x][static_cast<std::size_t>(day)];
        out.cumulativeKg.push_back(eaten);
    }
    const int count = std::clamp<int>(m.DietCount, 0, kMaxDiets);
    for (int d = 1; d <= count; ++d) {
        const auto di = static_cast<std::size_t>(d);
        out.feeds.push_back({m.DietFeedEaten[di], ConvertCost(m, 1, m.DietCost[di])});
    }
    return out;
}

}  // namespace ruvezuv
