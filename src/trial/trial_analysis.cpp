#include "trial/trial_analysis.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "model/units.h"
#include "numfmt/numfmt.h"
#include "presentation/nutrient_words.h"
#include "presentation/unit_words.h"
#include "trial/trial_inputs.h"
#include "trial/trial_results.h"
#include "trial/trial_texts.h"
#include "trial/trial_window.h"

namespace ruvezuv {

namespace {

using std::size_t;

constexpr double kNoBestYet = 2000000.0;
constexpr double kNegativePenalty = 100000000.0;
constexpr double kReqmin = 0.00001;
constexpr std::int16_t kKonvge = 25;
constexpr std::int32_t kKcount = 6000;
// A fit reproduces the trial when it rounds to the trial's figures as trials report them: feed:gain to
// two decimals, age in whole days (half the last digit either way).
constexpr double kFeedToGainMiss = 0.005;
constexpr double kAgeMiss = 0.5;

size_t at(int i) {
    return static_cast<size_t>(i);
}

double cellNumber(const TableModel& grid, int row, int col) {
    return ParseNumberOf(grid.text(row, col));
}

// Rows 1..4 of ingredientTable with an ingredient: how many, and whether one sits below an empty row.
struct ChosenRows {
    int count = 0;
    bool gap = false;
    bool outsideMatrix = false;
};

ChosenRows chosenRows(const TrialState& t) {
    ChosenRows rows;
    bool emptySeen = false;
    for (int r = 1; r <= kTrialIngredientRows; ++r) {
        const Int16 ingredient = t.SelectedIngredient[at(r)];
        if (ingredient > 0) {
            ++rows.count;
            rows.gap = rows.gap || emptySeen;
            rows.outsideMatrix = rows.outsideMatrix || ingredient > kTrialMaxIngredientNumber;
        } else {
            emptySeen = true;
        }
    }
    return rows;
}

void prepareOutcome(TrialContext& ctx, Progress& progress) {
    TableModel& out = ctx.form.growthResultTable;
    ctx.form.fitWarning = {"", false};
    out.setBackground(5, 2, kWindowBackground);
    out.setBackground(5, 3, kWindowBackground);
    progress.stageChanged(ProgressStage::AnalysisStarted);
    out.setCols(15);
    for (int r = 1; r <= 10; ++r)
        for (int c = 1; c <= 14; ++c)
            out.setText(r, c, "");
    progress.stageChanged(ProgressStage::AnalysisOutcomeCleared);
}

void readTargets(TrialContext& ctx) {
    TrialState& t = ctx.trial;
    ModelState& m = ctx.model();
    t.TrialTarget[1] = ConvertWeight(m, 1, ParseNumber(ctx.form.finalWeightBox.text));
    m.TargetValue = t.TrialTarget[1] * 1000.0;
    t.TrialTarget[2] = ParseNumber(ctx.form.feedConversionBox.text);
    t.TrialTarget[3] = ParseNumber(ctx.form.finalAgeBox.text);
}

// The first failing check, or nullptr.
const char* failedCheck(const TrialState& t, const ChosenRows& rows) {
    if (t.TrialTarget[1] == 0.0)
        return trial_text::kWeightMissing;
    if (t.TrialTarget[2] == 0.0)
        return trial_text::kFeedGainMissing;
    if (t.TrialTarget[3] == 0.0)
        return trial_text::kAgeMissing;
    if (t.TrialMatrix[1][1] == 0.0)
        return trial_text::kNoIngredientValues;
    if (rows.count == 0)
        return trial_text::kNoIngredientChosen;
    if (rows.gap)
        return trial_text::kIngredientRowGap;
    if (rows.outsideMatrix)
        return trial_text::kIngredientNotInMatrix;
    return nullptr;
}

void computeContributions(TrialContext& ctx, int k) {
    TrialState& t = ctx.trial;
    const ModelState& m = ctx.model();
    const TableModel& main = ctx.mainGrid();
    const TableModel& ingreds = ctx.form.ingredientTable;
    for (int s = 1; s <= m.DietCount; ++s) {
        t.ControlDiet[at(s)][1] = ConvertEnergy(m, 1, cellNumber(main, 4, s));
        for (int f = 2; f <= 14; ++f)
            t.ControlDiet[at(s)][at(f)] = cellNumber(main, f + 3, s);
        for (int f = 1; f <= 14; ++f) {
            for (int r = 1; r <= k; ++r) {
                double matrixValue = t.TrialMatrix[at(t.AnalysisIngredient[at(r)])][at(f)];
                if (f == 1)
                    matrixValue = ConvertEnergy(m, 1, matrixValue);
                t.IngredientContribution[at(s)][at(r)][at(f)] =
                    cellNumber(ingreds, r, s) * matrixValue / 100.0;
            }
        }
    }
}

// The start point comes from the ingredients alone, so an analysis does not depend on an earlier one.
void startingPoint(const TrialContext& ctx, int k, MinimiseVector& start, MinimiseVector& step) {
    const TrialState& t = ctx.trial;
    for (int r = 1; r <= k; ++r) {
        const double energy =
            ConvertEnergy(ctx.app.model, 1, t.TrialMatrix[at(t.AnalysisIngredient[at(r)])][1]);
        start[at(2 * r - 1)] = energy >= 3000.0 ? 20.0 : 25.0;
        start[at(2 * r)] = 20.0;
    }
    for (int i = 1; i <= 2 * k; ++i)
        step[at(i)] = 2.0;
}

// The minimiser leaves the model at its last closing probe; the best point's diets are run once
// more so that the trim check and the colouring judge the fit that is shown.
void rerunBestPoint(TrialContext& ctx) {
    if (!(ctx.trial.BestTrialObjective < kNoBestYet))
        return;
    ModelState& m = ctx.model();
    for (int b = 1; b <= m.DietCount; ++b)
        for (int j = 1; j <= 14; ++j)
            m.DietNutrients[at(b)][at(j)] = ctx.trial.AdjustedDiet[at(b)][at(j)];
    ctx.runSimulation();
}

void showFit(TrialContext& ctx, int k) {
    TableModel& out = ctx.form.growthResultTable;
    const TableModel& ingreds = ctx.form.ingredientTable;
    out.resize(22, 15);
    for (int r = 1; r <= 5; ++r)
        for (int c = 1; c <= 2; ++c)
            out.setText(r, c, "");
    for (int r = 1; r <= k; ++r) {
        // Named by the ingredient analysed, which a second double-click may have taken off its row.
        const std::string& name = ctx.trial.TrialIngredientNames[at(ctx.trial.AnalysisIngredient[at(r)])];
        const std::string inclusion = ingreds.text(r, 1);
        out.setText(
            r, 0,
            (name.empty() ? ingreds.text(r, 0) : name) + " " + inclusion + (inclusion.empty() ? "" : " %"));
        out.setText(r, 1, FormatSig4(ctx.trial.TrialFit[at(2 * r - 1)] / 10.0));
        out.setText(r, 2, FormatSig4(ctx.trial.TrialFit[at(2 * r)] / 10.0));
    }
}

void showAdjustedDiets(TrialContext& ctx) {
    TableModel& out = ctx.form.growthResultTable;
    const TableModel& main = ctx.mainGrid();
    const ModelState& m = ctx.model();
    for (int s = 1; s <= m.DietCount; ++s) {
        out.setText(6, s, main.text(0, s));
        for (int h = 1; h <= 14; ++h) {
            double value = ctx.trial.AdjustedDiet[at(s)][at(h)];
            if (h == 1)
                value = ConvertEnergy(m, 2, value);
            out.setText(h + 6, s, FormatSig4(value));
        }
    }
    for (int r = 5; r <= 7; ++r)
        for (int c = 1; c <= 14; ++c)
            out.setAlignment(r, c, CellAlign::Right);
}

// "0.###": up to three decimals, no trailing zeros, no bare point.
std::string formatRatio(double x) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f", x);
    std::string s = buf;
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    return s == "-0" ? "0" : s;
}

void showOutcome(TrialContext& ctx, int k, double ynewlo, std::int32_t icount) {
    TableModel& out = ctx.form.growthResultTable;
    const TrialState& t = ctx.trial;
    // Row 4 is also the fourth ingredient's row; its increases must stay readable for the results tab.
    if (k < 4) {
        out.setText(4, 0, "Best Fit");
        out.setText(4, 1, "Fixed Wt.");
        // What the outcome row's other figures are.
        out.setText(4, 2, "Feed:Gain");
        out.setText(4, 3, "Age");
        out.setText(4, 5, "Misfit");
        out.setText(4, 6, "Evaluations");
    } else {
        out.setText(4, 5, "Best Fit");
        out.setText(4, 6, "Fixed Wt.");
    }
    out.setText(5, 0, "Outcome >");
    const std::string unit = WeightUnitWord(ctx.model().WeightUnit);
    out.setText(
        5, 1,
        FormatSig4(ConvertWeight(ctx.model(), 2, t.TrialOutcome[1])) + (unit.empty() ? "" : " " + unit));
    out.setText(5, 2, FormatSig4(t.TrialOutcome[2]) + " QVL");
    out.setText(5, 3, FormatSig4(t.TrialOutcome[3]) + " days");
    if (t.TrialOutcome[0] > 0.0)
        out.setText(5, 5, formatRatio(ynewlo / t.TrialOutcome[0]));
    out.setText(5, 6, " " + std::to_string(icount));
}

void showLabels(TrialContext& ctx) {
    TableModel& out = ctx.form.growthResultTable;
    out.setText(3, 4, "For Help");
    out.setText(4, 4, "Dbl Click Here");
    out.setCurrent(0, 0);
    out.setText(6, 0, "Adjusted Diets");
    // The diet table's own row names; a plain name that says no unit ("Energy") gets the unit its
    // values are shown in.
    const ModelState& m = ctx.model();
    const UnitChoice units{m.WeightUnit, m.EnergyUnit, m.CostUnit};
    for (int e = 1; e <= 14; ++e) {
        const std::string& label = ctx.mainGrid().text(e + 3, 0);
        const std::size_t first = label.find_first_not_of(' ');
        const std::string bare = first == std::string::npos
                                     ? std::string()
                                     : label.substr(first, label.find_last_not_of(' ') - first + 1);
        out.setText(e + 6, 0, bare == DietRowWord(e + 3) ? DietRowCaption(e + 3, units) : label);
    }
}

}  // namespace

void ColourOutcomeFit(TrialContext& ctx) {
    const ModelState& m = ctx.model();
    const TrialState& t = ctx.trial;
    TableModel& out = ctx.form.growthResultTable;
    out.setBackground(
        5, 2, std::fabs(m.FeedToGain - t.TrialTarget[2]) > kFeedToGainMiss ? kPoorFit : kWindowBackground);
    out.setBackground(5, 3,
                      std::fabs(m.FinalAge - t.TrialTarget[3]) > kAgeMiss ? kPoorFit : kWindowBackground);
}

std::string FitMissWarning(double fitFeedToGain, double fitAge, double trialFeedToGain, double trialAge) {
    const bool gainMissed = std::fabs(fitFeedToGain - trialFeedToGain) > kFeedToGainMiss;
    const bool ageMissed = std::fabs(fitAge - trialAge) > kAgeMiss;
    if (!gainMissed && !ageMissed)
        return {};
    std::string missed;
    if (gainMissed)
        missed =
            "feed:gain " + FormatSig4(fitFeedToGain) + " against the trial's " + FormatSig4(trialFeedToGain);
    if (ageMissed)
        missed += (missed.empty() ? "" : ", ") + std::string("age ") + FormatSig4(fitAge) + " days against " +
                  FormatSig4(trialAge);
    return "The best fit misses the trial: " + missed +
           ". The energy and protein of the ingredients named cannot explain the trial's result, so the "
           "increases shown are only the nearest the search found. (A fit counts within 0.005 of the "
           "feed:gain and 0.5 days of the age, half the last digit a trial reports them in.)";
}

double TrialObjective(TrialContext& ctx, std::int16_t n, const MinimiseVector& p) {
    MinimiseVector x{};
    for (int i = 1; i <= n; ++i) {
        x[at(i)] = p[at(i)] / 1000.0;
        if (x[at(i)] < 0.0)
            return kNegativePenalty;
    }
    TrialState& t = ctx.trial;
    ModelState& m = ctx.model();
    const int rows = n / 2;
    for (int b = 1; b <= m.DietCount; ++b) {
        auto& diet = m.DietNutrients[at(b)];
        const auto& control = t.ControlDiet[at(b)];
        for (int j = 1; j <= 14; ++j)
            diet[at(j)] = control[at(j)];
        for (int r = 1; r <= rows; ++r)
            diet[1] += t.IngredientContribution[at(b)][at(r)][1] * x[at(2 * r - 1)];
        for (int r = 1; r <= rows; ++r)
            diet[2] += t.IngredientContribution[at(b)][at(r)][2] * x[at(2 * r)];
        // Without control protein there is no ratio to keep: the amino acids stay as in the control.
        if (control[2] != 0.0)
            for (int j = 3; j <= 14; ++j)
                diet[at(j)] = diet[2] * control[at(j)] / control[2];
    }
    ctx.runSimulation();
    const double age = m.FinalAge - t.TrialTarget[3];
    const double gain = m.FeedToGain - t.TrialTarget[2];
    const double v = age * age * 10000.0 + gain * gain * 10000000.0;
    if (v < t.BestTrialObjective) {
        if (t.BestTrialObjective == kNoBestYet)
            t.TrialOutcome[0] = v;
        t.BestTrialObjective = v;
        for (int b = 1; b <= m.DietCount; ++b)
            for (int j = 1; j <= 14; ++j)
                t.AdjustedDiet[at(b)][at(j)] = m.DietNutrients[at(b)][at(j)];
        t.TrialOutcome[1] = t.TrialTarget[1];
        t.TrialOutcome[2] = m.FeedToGain;
        t.TrialOutcome[3] = m.FinalAge;
    }
    return v;
}

void sortamino(TrialContext& ctx) {
    ModelState& m = ctx.model();
    const TrialState& t = ctx.trial;
    const double d = m.FeedToGain - t.TrialTarget[2];
    if (std::fabs(d) >= 0.002)
        return;
    for (int i = 1; i <= m.DietCount; ++i)
        for (int b = 1; b <= 14; ++b)
            m.DietNutrients[at(i)][at(b)] = t.AdjustedDiet[at(i)][at(b)];
    const double c = d > 0.0 ? 1.0 - d : 0.995;
    for (int i = 1; i <= m.DietCount; ++i)
        for (int b = 3; b <= 14; ++b)
            m.DietNutrients[at(i)][at(b)] = t.MainGridNutrients[at(i)][at(b)] * c;
    ctx.runSimulation();
}

AnalysisSummary RunAnalysis(TrialContext& ctx, Progress& progress) {
    TrialState& t = ctx.trial;
    const ChosenRows rows = chosenRows(t);
    // Figures that cannot be a trial's are refused before the window changes.
    std::optional<std::string> problem = CheckTrialTargets(ctx);
    if (!problem)
        problem = CheckTrialInclusions(ctx);
    if (problem) {
        ctx.dialogs().showMessage(*problem);
        return {};
    }
    prepareOutcome(ctx, progress);
    readTargets(ctx);
    if (const char* message = failedCheck(t, rows)) {
        ctx.dialogs().showMessage(message);
        progress.stageChanged(ProgressStage::AnalysisRefused);
        return {};
    }
    const int k = rows.count;
    for (int r = 1; r <= k; ++r)
        t.AnalysisIngredient[at(r)] = t.SelectedIngredient[at(r)];
    t.AnalysisCount = static_cast<Int16>(k);
    computeContributions(ctx, k);

    MinimiseVector start{};
    MinimiseVector step{};
    startingPoint(ctx, k, start, step);
    t.BestTrialObjective = kNoBestYet;
    const auto n = static_cast<std::int16_t>(2 * k);
    MinimiseVector xmin{};
    double ynewlo = 0.0;
    std::int32_t icount = 0;
    std::int16_t numres = 0;
    std::int16_t ifault = 0;
    progress.stageChanged(ProgressStage::AnalysisMinimising);
    progress.evaluationsSoFar(0);
    Minimise(
        n, start, xmin, ynewlo, kReqmin, step, kKonvge, kKcount, icount, numres, ifault,
        [&ctx](std::int16_t count, const MinimiseVector& p) { return TrialObjective(ctx, count, p); },
        [&progress](std::int32_t count) { progress.evaluationsSoFar(count); });
    progress.stageChanged(ProgressStage::AnalysisShowingFit);
    progress.evaluationsSoFar(icount);
    rerunBestPoint(ctx);
    for (int i = 1; i <= n; ++i)
        t.TrialFit[at(i)] = xmin[at(i)];

    showFit(ctx, k);
    sortamino(ctx);
    showAdjustedDiets(ctx);
    showOutcome(ctx, k, ynewlo, icount);
    ColourOutcomeFit(ctx);
    const std::string warning =
        FitMissWarning(t.TrialOutcome[2], t.TrialOutcome[3], t.TrialTarget[2], t.TrialTarget[3]);
    ctx.form.fitWarning = {warning, !warning.empty()};
    showLabels(ctx);
    fillResult(ctx);
    progress.stageChanged(ProgressStage::AnalysisDone);
    SelectTrialTab(ctx.form, 1);
    return {true, ynewlo, icount, numres, ifault};
}

}  // namespace ruvezuv
