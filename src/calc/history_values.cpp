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
    ModelState& m = ctx.model;
    AstartForm& form = ctx.form();
    const auto r = static_cast<std::size_t>(HistoryDay(m));
    feedgaincalc(m);

    std::array<std::string, 12> v;
    v[1] = form.ComboSex.text;
    v[2] = NumberText(m.FinalWeightKg);
    v[3] = form.TextQVL.text;
    v[4] = form.TextAge.text;
    v[5] = form.TextCost.text;
    v[6] = FormatSig4(m.BodyWeight[1][r] / 1000);
    v[7] = FormatSig4(m.BodyWeight[2][r] / 1000);
    v[8] = simulated(m, 1) ? FormatSig4(m.SexFeedToGain[1]) : std::string();
    v[9] = simulated(m, 2) ? FormatSig4(m.SexFeedToGain[2]) : std::string();
    v[10] = FormatSig4(BreastMeat(m, m.RunSex, static_cast<int>(r)));
    v[11] = FormatSig4(LegMeat(m, m.RunSex, static_cast<int>(r)));
    RecordRun(form.GridSave, v);
}

}  // namespace ruvezuv
