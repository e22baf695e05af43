#include "runs/run_summary.h"

#include "model/feed_cost.h"
#include "runs/run_figures.h"

namespace ruvezuv {

RunSummary SummariseRun(const ModelState& m, int limitDays) {
    RunSummary s;
    s.feedToGain = m.FeedToGain;
    s.finalAge = m.FinalAge;
    s.finalDay = m.FinalDay;
    s.finalWeightKg = m.FinalWeightKg;
    s.costPerBird = FeedCostPerBird(m);
    s.carcassDay = CarcassDay(m);
    s.breastMeat = BreastMeat(m, m.RunSex, s.carcassDay);
    s.legMeat = LegMeat(m, m.RunSex, s.carcassDay);
    s.historyDay = HistoryDay(m);
    s.historyBreastMeat = BreastMeat(m, m.RunSex, s.historyDay);
    s.historyLegMeat = LegMeat(m, m.RunSex, s.historyDay);
    const auto r = static_cast<std::size_t>(s.historyDay);
    for (std::size_t sex = 1; sex <= 2; ++sex) {
        SexFigures& f = s.sexes[sex];
        f.weightKg = m.BodyWeight[sex][r] / 1000;
        f.feedToGain = m.SexFeedToGain[sex];
        f.simulated = (m.RunSex == kMixed || m.RunSex == static_cast<Int16>(sex)) && m.BodyWeight[sex][r] > 0;
    }
    s.runFailed = m.RunFailed;
    s.runErrorCode = m.RunErrorCode;
    if (limitDays > 0)
        s.limiting = LimitingByDiet(m, limitDays);
    return s;
}

}  // namespace ruvezuv
