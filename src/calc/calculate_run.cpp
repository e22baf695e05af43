#include "calc/calculate_run.h"

#include "calc/diet_input.h"
#include "calc/run_economics.h"
#include "calc/run_figures.h"
#include "mainwin/diet_edit.h"
#include "mainwin/startup.h"
#include "model/diet_table_rows.h"
#include "model/part_tables.h"
#include "model/simulation.h"
#include "model/units.h"
#include "numfmt/numfmt.h"

namespace ruvezuv {
namespace {

// A box with no entry chosen (typed text) keeps the unit in force: a list position of -1 has no
// conversion factor and would turn every shown weight into a division by zero.
void storeUnit(const ComboBox& box, Int16& field) {
    if (box.listIndex >= 0)
        field = static_cast<Int16>(box.listIndex);
}

void readUnitChoices(AppContext& ctx) {
    AstartForm& form = ctx.form();
    ModelState& m = ctx.model;
    storeUnit(form.weightUnitChoice, m.WeightUnit);
    storeUnit(form.costUnitChoice, m.CostUnit);
    storeUnit(form.energyUnitChoice, m.EnergyUnit);
    storeUnit(form.aminoAcidBasisChoice, m.AminoAcidBasis);
}

// The live weight the run starts from, as the simulation sets it on day 0.
double dayZeroWeight(const ModelState& m) {
    switch (m.RunSex) {
        case kMales:
            return m.GrowthCurve[1][0];
        case kFemales:
            return m.GrowthCurve[2][0];
        default:
            return (m.GrowthCurve[1][0] + m.GrowthCurve[2][0]) * 0.5;
    }
}

// The fractional day on which each diet's eaten amount was used up, for the run's sex.
void findChangeDays(ModelState& m) {
    const auto sex = static_cast<std::size_t>(m.RunSex);
    const int n = ChangeDaySearchEnd(m);
    double c = 0;
    double limit = m.DietFeedEaten[1];
    int i = 1;
    for (int j = 1; j <= n; ++j) {
        const double intake = m.FeedIntake[sex][static_cast<std::size_t>(j)];
        c = c + intake;
        if (c > limit) {
            if (i > m.DietCount)
                i = m.DietCount;
            const auto di = static_cast<std::size_t>(i);
            if (intake > 0)
                m.DietChangeDay[sex][di] = j - (c - limit) / intake;
            else
                m.DietChangeDay[sex][di] = j - 1;
            i = i + 1;
            limit = limit + m.DietFeedEaten[static_cast<std::size_t>(i)];
        }
    }
}

void showResults(AppContext& ctx, const RunSummary& summary) {
    ModelState& m = ctx.model;
    AstartForm& form = ctx.form();
    TableModel& grid = form.dietTable;

    form.predictedFeedConversionBox.toolTip = form.predictedFeedConversionBox.text;
    form.predictedFeedConversionBox.text = FormatSig4(summary.feedToGain);
    form.predictedAgeBox.toolTip = form.predictedAgeBox.text;
    form.predictedAgeBox.text = FormatSig4(summary.finalAge);

    form.carcassWeightsBox.toolTip = "Breast Wt, Thigh and Leg Meat " + form.carcassWeightsBox.text;
    form.carcassWeightsBox.text = " " + FormatSig4(summary.breastMeat) + " ,  " + FormatSig4(summary.legMeat);

    const auto resultSex = static_cast<std::size_t>(m.ResultSex);
    for (int d = 1; d <= m.DietCount; ++d) {
        const auto di = static_cast<std::size_t>(d);
        m.DietFeedWeight[di] = m.DietFeedEaten[di];
        grid.setText(kFeedWeightRow, d, FormatSig4(ConvertWeight(m, 2, m.DietFeedWeight[di])));
        grid.setText(kDayOfChangeRow, d, FormatSig4(m.DietChangeDay[resultSex][di]));
    }

    form.costPerBirdBox.toolTip = form.costPerBirdBox.text;
    form.costPerBirdBox.text = FormatSig4(summary.costPerBird);
}

CalcOutcome outcomeOf(RunEnd end) {
    switch (end) {
        case RunEnd::Reached:
            return CalcOutcome::Completed;
        case RunEnd::Stopped:
            return CalcOutcome::Stopped;
        case RunEnd::Failed:
            return CalcOutcome::Failed;
        case RunEnd::OutOfDays:
            break;
    }
    return CalcOutcome::OutOfDays;
}

// The days whose limiting nutrients belong to the run: those it simulated up to its target.
int limitDaysOf(RunEnd end, const ModelState& m) {
    if (end == RunEnd::Reached)
        return m.FinalDay;
    if (end == RunEnd::OutOfDays)
        return kLastRunDay;
    return 0;
}

CalcResult refused(CalcOutcome outcome, const ModelState& m) {
    return {outcome, SummariseRun(m, 0), UnvaluedRun("Nothing was calculated.")};
}

}  // namespace

CalcResult CalculateRunResult(AppContext& ctx) {
    ModelState& m = ctx.model;
    AstartForm& form = ctx.form();
    if (m.GrowthCurve[1][0] == 0)
        return refused(CalcOutcome::NotLoaded, m);

    m.TargetValue = ConvertWeight(m, 1, ParseNumberOf(form.flockWeightBox.text)) * 1000;
    m.TargetKind = 1;
    if (m.TargetValue == 0) {
        ctx.dialogs.showMessage("Set a Target Value");
        return refused(CalcOutcome::NoTarget, m);
    }
    DIETIN(ctx);
    if (form.flockSexChoice.listIndex < 0) {
        ctx.dialogs.showMessage("Sex the Flock Sex");
        return refused(CalcOutcome::NoSex, m);
    }
    m.RunSex = static_cast<Int16>(form.flockSexChoice.listIndex);
    // The target and the feed weights above were converted with the weight unit in force before.
    readUnitChoices(ctx);
    BuildPartTables(m);
    ReadDietValuesForRun(ctx);
    FillMissingCalibrationEnergies(ctx);
    m.ResultSex = static_cast<Int16>(form.flockSexChoice.listIndex);
    BuildBaselineTables(m);

    // A target at or below the day-0 weight would be "reached" on day 1 with a negative fraction of
    // the day, and the days derived from the negative age would lie before day 0.
    if (m.TargetValue <= dayZeroWeight(m)) {
        ctx.dialogs.showMessage("Set a Target Value above the flock's day-0 weight of " +
                                FormatSig4(ConvertWeight(m, 2, dayZeroWeight(m) / 1000)));
        return refused(CalcOutcome::TargetNotAboveStart, m);
    }

    // A run that stops or fails leaves the summary fields as the previous run left them.
    m.RunFailed = 0;
    const RunEnd end = RunSimulation(m, ctx.dialogs);
    findChangeDays(m);
    feedgaincalc(m);
    const RunSummary summary = SummariseRun(m, limitDaysOf(end, m));
    const CalcOutcome outcome = outcomeOf(end);
    ctx.state().LastEconomics =
        outcome == CalcOutcome::Completed
            ? ComputeEconomics(ctx.state().Economics, m)
            : UnvaluedRun("The run did not reach its target weight, so it is not valued.");
    showResults(ctx, summary);
    SavetoGrid(ctx, summary);
    UpdateRestict(ctx);
    if (RUVEZUV_ENZYME_EDITION)
        ctx.state().CalcDone = true;
    return {outcome, summary, ctx.state().LastEconomics};
}

CalcOutcome CalculateRunOutcome(AppContext& ctx) {
    return CalculateRunResult(ctx).outcome;
}

void CalculateRun(AppContext& ctx) {
    CalculateRunOutcome(ctx);
}

}  // namespace ruvezuv
