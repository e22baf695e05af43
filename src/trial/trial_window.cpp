#include "trial/trial_window.h"

#include "numfmt/numfmt.h"
#include "trial/trial_matrix.h"
#include "trial/trial_texts.h"

namespace ruvezuv {

namespace {

constexpr int kIngredsRows = 1 + kTrialIngredientRows;
constexpr int kIngredsCols = 6;
constexpr int kOutcomeRows = 22;
constexpr int kOutcomeCols = 15;

void layOutIngredients(TrialForm& form) {
    TableModel& g = form.ingredientTable;
    g.resize(kIngredsRows, kIngredsCols);
    g.editable = true;
    g.setText(0, 0, "Ingredient Name");
    g.setColWidth(0, 2400);
    for (int c = 1; c < kIngredsCols; ++c) {
        g.setText(0, c, "Diet " + std::to_string(c));
        g.setColWidth(c, 1500);
    }
}

void layOutOutcome(TrialForm& form) {
    TableModel& g = form.growthResultTable;
    g.resize(kOutcomeRows, kOutcomeCols);
    g.setColWidth(0, 2400);
    // The increases are in per cent of the ingredient's own energy and protein; the name rows give the
    // ingredient's inclusion in diet 1.
    g.setText(0, 0, "Name, % in Diet 1");
    g.setText(0, 1, "Energy Increase %");
    g.setText(0, 2, "Protein/Lysine Increase %");
}

void layOutResultTab(TrialForm& form) {
    form.ingredientResultTable.resize(20, 20);
    form.matrixHelpBox.text = trial_text::kIntroText;
    form.newIngredientNameBox.text = trial_text::kNamePlaceholder;
    form.doseBox.text = trial_text::kDosePlaceholder;
}

void readMatrix(TrialContext& ctx, const std::string& matrixPath) {
    ComboBox& combo = ctx.form.ingredientChoice;
    combo.items.clear();
    combo.listIndex = -1;
    std::string why;
    const std::optional<std::string> text = ctx.app.files.readFile(matrixPath, &why);
    if (!text) {
        ctx.dialogs().showMessage("The ingredient matrix file " + matrixPath + " could not be read" +
                                  (why.empty() ? "" : " (" + why + ")") +
                                  ", so no Ingredients can be offered.");
        return;
    }
    Result<TrialMatrixFile> file = ParseTrialMatrix(*text, matrixPath);
    if (!file) {
        ctx.dialogs().showMessage(file.error());
        return;
    }
    for (const TrialMatrixEntry& e : file->entries) {
        const auto i = static_cast<std::size_t>(e.number);
        ctx.trial.TrialIngredientNames[i] = e.name;
        combo.addItem(e.name);
        for (std::size_t c = 0; c < e.values.size(); ++c)
            ctx.trial.TrialMatrix[i][c] = e.values[c];
    }
}

}  // namespace

std::string DefaultTrialMatrixPath(const MainWindowState& state) {
    return state.ProgramFolder + kTrialMatrixFileName;
}

void LoadTrialWindow(TrialContext& ctx, const std::string& matrixPath) {
    TrialForm& form = ctx.form;
    layOutIngredients(form);
    layOutOutcome(form);
    layOutResultTab(form);
    form.ingredientChoice.text = "Select up to 4 Ingredients";
    form.ingredientChoice.toolTip =
        "Select Each Ingredient then Double Click on the desired line in the Grid to the Right, then enter "
        "Percent added into the feed in the Grid";
    writeCurrNuts(ctx);
    readMatrix(ctx, matrixPath);
}

void writeCurrNuts(TrialContext& ctx) {
    const TableModel& grid = ctx.mainGrid();
    for (int i = 1; i <= ctx.model().DietCount; ++i)
        for (int j = 1; j <= 14; ++j)
            ctx.trial.MainGridNutrients[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] =
                ParseNumberOf(grid.text(j + 3, i));
}

void ChooseIngredient(TrialContext& ctx) {
    TableModel& grid = ctx.form.ingredientTable;
    const int r = grid.Row;
    // Row 0 holds the headings; only the ingredient rows take a choice.
    if (r < 1 || r > kTrialIngredientRows)
        return;
    if (!grid.text(r, 0).empty()) {
        grid.setText(r, 0, "");
        return;
    }
    const ComboBox& combo = ctx.form.ingredientChoice;
    grid.setText(r, 0, combo.text);
    const bool chosen = combo.listIndex >= 0 && combo.listIndex < static_cast<int>(combo.items.size());
    ctx.trial.SelectedIngredient[static_cast<std::size_t>(r)] =
        static_cast<Int16>(chosen ? combo.listIndex + 1 : 0);
}

void SelectTrialTab(TrialForm& form, int tab) {
    form.tabs.current = tab;
    form.ingredientTableVisible = tab == 0;
    form.growthResultTableVisible = true;
}

void OutcomeDoubleClicked(TrialContext& ctx) {
    const TableModel& grid = ctx.form.growthResultTable;
    if ((grid.Row == 3 || grid.Row == 4) && grid.Col == 4)
        ctx.dialogs().showMessage(trial_text::kHelpText);
}

}  // namespace ruvezuv
