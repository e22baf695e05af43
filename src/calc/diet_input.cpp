#include "calc/diet_input.h"

#include "calc/calculate_run.h"
#include "mainwin/startup.h"
#include "model/diet_table_rows.h"
#include "model/units.h"
#include "numfmt/numfmt.h"

namespace ruvezuv {
namespace {

// Nutrient n sits in diet-table row n + 3.
int rowOf(int nutrient) {
    return nutrient + 3;
}

double cell(const AppContext& ctx, int row, int d) {
    return ParseNumberOf(ctx.main.form.dietTable.text(row, d));
}

}  // namespace

void DIETIN(AppContext& ctx) {
    AstartForm& form = ctx.form();
    ModelState& m = ctx.model;
    if (form.flockWeightBox.text.empty())
        return;
    m.DietCount = DietCountOfText(form.dietCountChoice.text);
    // The change days go to the sex slot of the previous run; the run of this press writes its own.
    const auto sex = static_cast<std::size_t>(m.RunSex);
    for (int d = 1; d <= m.DietCount; ++d) {
        const auto di = static_cast<std::size_t>(d);
        m.DietChangeDay[sex][di] = cell(ctx, kDayOfChangeRow, d);
        m.DietFeedWeight[di] = ConvertWeight(m, 1, cell(ctx, kFeedWeightRow, d));
        m.DietNutrients[di][kFeedCost] = cell(ctx, kFeedCostRow, d);
        m.DietNutrients[di][kEnergy] = ConvertEnergy(m, 1, cell(ctx, kEnergyRow, d));
        for (int n = kProtein; n <= kCalcium; ++n)
            m.DietNutrients[di][static_cast<std::size_t>(n)] = cell(ctx, rowOf(n), d);
    }
}

void ReadDietValuesForRun(AppContext& ctx) {
    ModelState& m = ctx.model;
    for (int d = 1; d <= m.DietCount; ++d) {
        const auto di = static_cast<std::size_t>(d);
        m.DietCost[di] = cell(ctx, kFeedCostRow, d);
        m.DietNutrients[di][kEnergy] = ConvertEnergy(m, 1, cell(ctx, kEnergyRow, d));
        for (int n = kProtein; n <= kValine; ++n)
            m.DietNutrients[di][static_cast<std::size_t>(n)] = cell(ctx, rowOf(n), d);
    }
}

void FillMissingCalibrationEnergies(AppContext& ctx) {
    ModelState& m = ctx.model;
    for (int d = 1; d <= m.DietCount; ++d) {
        const auto di = static_cast<std::size_t>(d);
        for (std::size_t x = 0; x <= 2; ++x) {
            if (m.CalibrationDietEnergy[x][di] != 0)
                continue;
            // Through the text a Location file would hold, so the value is the one a save and a
            // reload give back (15 significant digits).
            std::string text = NumberText(ConvertEnergy(m, 1, cell(ctx, kEnergyRow, d)));
            m.CalibrationDietEnergy[x][di] = ParseNumber(text);
        }
    }
}

}  // namespace ruvezuv
