#include <string>

#include "calc/calculate_run.h"
#include "calc/run_figures.h"
#include "mainwin/history.h"
#include "model/units.h"
#include "numfmt/numfmt.h"

namespace ruvezuv {
namespace {

bool simulated(const ModelState& m, std::size_t sex) {
    return (m.RunSex == kMixed || m.RunSex == static_cast<Int16>(sex)) &&
           m.BodyWeight[sex][static_cast<std::size_t>(HistoryDay(m))] > 0;
}

}  // namespace

void feedgaincalc(ModelState& m) {
    const auto r = static_cast<std::size_t>(HistoryDay(m));
    for (std::size_t sex = 1; sex <= 2; ++sex) {
        double sum = 0;
        for (std::size_t day = 1; day <= r; ++day)
            sum = sum + m.FeedIntake[sex][day];
        // A sex that was not simulated has no live weight to divide by; its feed conversion is 0
        // and the history shows an empty cell for it.
        m.SexFeedToGain[sex] = simulated(m, sex) ? sum / (m.BodyWeight[sex][r] / 1000) : 0;
    }
}

void SavetoGrid(AppContext& ctx) {
    feedgaincalc(ctx.model);
    SavetoGrid(ctx, SummariseRun(ctx.model, 0));
}

// The "Feed/Gain", "Age" and "cost/bird" rows hold the texts the result boxes show for the run.
void SavetoGrid(AppContext& ctx, const RunSummary& s) {
    AstartForm& form = ctx.form();
    HistoryValues v;
    v[1] = form.flockSexChoice.text;
    v[2] = NumberText(s.finalWeightKg);
    v[3] = FormatSig4(s.feedToGain);
    v[4] = FormatSig4(s.finalAge);
    v[5] = FormatSig4(s.costPerBird);
    v[6] = FormatSig4(s.sexes[1].weightKg);
    v[7] = FormatSig4(s.sexes[2].weightKg);
    v[8] = s.sexes[1].simulated ? FormatSig4(s.sexes[1].feedToGain) : std::string();
    v[9] = s.sexes[2].simulated ? FormatSig4(s.sexes[2].feedToGain) : std::string();
    v[10] = FormatSig4(s.historyBreastMeat);
    v[11] = FormatSig4(s.historyLegMeat);
    // A run that was not valued leaves its economics cells empty.
    if (const RunEconomics& e = ctx.state().LastEconomics; e.valid) {
        v[12] = FormatSig4(e.feedCostPerKgLive);
        v[13] = FormatSig4(e.feedCostPerKgBreast);
        v[14] = FormatSig4(e.revenuePerBird);
        v[15] = FormatSig4(e.marginPerBird);
        v[16] = FormatSig4(e.marginPerM2Year);
    }
    RecordRun(form.runHistoryTable, v);
}

}  // namespace ruvezuv
