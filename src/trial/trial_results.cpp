#include "trial/trial_results.h"

#include "numfmt/numfmt.h"
#include "trial/trial_texts.h"

namespace ruvezuv {

namespace {

using std::size_t;

size_t at(int i) {
    return static_cast<size_t>(i);
}

double cellNumber(const TableModel& grid, int row, int col) {
    return ParseNumberOf(grid.text(row, col));
}

void layOutResult(TrialContext& ctx) {
    TrialForm& form = ctx.form;
    TableModel& g = form.ingredientResultTable;
    g.resize(20, 20);
    g.setColWidth(0, 2000);
    for (int c = 1; c <= 7; ++c)
        g.setColWidth(c, 1200);
    form.ingredientResultHeaderWraps = true;
    g.setText(1, 0, "Price");
    for (int c = 1; c <= 16; ++c)
        g.setText(c + 1, 0, ctx.mainGrid().text(c + 3, 0));
    g.setText(0, 1, "New Single Ingredient");
}

// Commas become points, and a blank from the second character on ends the dose.
void tidyDoseText(std::string& text) {
    for (char& ch : text)
        if (ch == ',')
            ch = '.';
    const size_t blank = text.find(' ', 1);
    if (blank != std::string::npos)
        text.erase(blank);
}

}  // namespace

void fillResult(TrialContext& ctx) {
    layOutResult(ctx);
    TableModel& g = ctx.form.ingredientResultTable;
    const TableModel& ingreds = ctx.form.ingredientTable;
    const TableModel& outcome = ctx.form.growthResultTable;
    const TrialState& t = ctx.trial;
    for (int r = 1; r <= t.AnalysisCount; ++r) {
        g.setText(0, r + 2, "New " + ingreds.text(r, 0));
        const double e = 1.0 + cellNumber(outcome, r, 1) / 100.0;
        const double p = 1.0 + cellNumber(outcome, r, 2) / 100.0;
        const auto& matrix = t.TrialMatrix[at(t.AnalysisIngredient[at(r)])];
        g.setText(2, r + 2, FormatSig4(e * matrix[1]));
        for (int f = 2; f <= 14; ++f)
            g.setText(f + 1, r + 2, FormatSig4(matrix[at(f)] * p));
    }
}

void EvaluateDose(TrialContext& ctx) {
    TrialForm& form = ctx.form;
    TrialState& t = ctx.trial;
    const ModelState& m = ctx.model();
    tidyDoseText(form.doseBox.text);
    const double a = ParseNumber(form.doseBox.text) / 100.0;
    if (a == 0.0) {
        ctx.dialogs().showMessage(trial_text::kDoseNotSet);
        return;
    }
    double w = 0.0;
    for (int o = 1; o <= m.DietCount; ++o)
        w += m.DietFeedWeight[at(o)];
    if (w == 0.0) {
        ctx.dialogs().showMessage(trial_text::kNoFeedEaten);
        return;
    }
    TableModel& g = form.ingredientResultTable;
    g.setText(0, 1, form.newIngredientNameBox.text);
    g.setText(1, 2, "Dose " + form.doseBox.text + " %");
    const TableModel& outcome = form.growthResultTable;
    const TableModel& main = ctx.mainGrid();
    for (int f = 1; f <= 14; ++f) {
        for (int o = 1; o <= m.DietCount; ++o) {
            t.AdjustedDiet[at(o)][at(f)] = cellNumber(outcome, f + 6, o);
            t.ControlDiet[at(o)][at(f)] = cellNumber(main, f + 3, o);
        }
    }
    for (int f = 1; f <= 14; ++f) {
        double d = 0.0;
        for (int o = 1; o <= m.DietCount; ++o)
            d += (t.AdjustedDiet[at(o)][at(f)] - t.ControlDiet[at(o)][at(f)]) * m.DietFeedWeight[at(o)];
        g.setText(f + 1, 1, FormatSig4(d / w / a));
    }
}

void NameBoxClicked(TrialForm& form) {
    if (form.newIngredientNameBox.text == trial_text::kNamePlaceholder)
        form.newIngredientNameBox.text.clear();
}

void DoseBoxClicked(TrialForm& form) {
    if (form.doseBox.text == trial_text::kDosePlaceholder)
        form.doseBox.text.clear();
}

void DoseKeyReleased(TrialForm& form) {
    form.evaluateDoseButton.backColour = kPressNext;
}

}  // namespace ruvezuv
