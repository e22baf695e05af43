#include "calibration/calibrate_location.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "calc/calculate_run.h"
#include "calc/diet_input.h"
#include "calc/run_figures.h"
#include "calibration/breed_average.h"
#include "mainwin/startup.h"
#include "model/part_tables.h"
#include "model/simulation.h"
#include "model/units.h"
#include "numfmt/numfmt.h"

namespace ruvezuv {
namespace {

constexpr int kFeedWeightRow = 3;
// The fit simulates 70 days and reads the day after the flock age.
constexpr double kLastFlockAge = 69.5;

// Checks that keep a calibration from starting on inputs it cannot serve; each refuses before
// anything changes.
bool InputsCanBeServed(AppContext& ctx) {
    const AstartForm& form = ctx.main.form;
    const ModelState& m = ctx.model;
    if (form.ComboSex.listIndex < 0 || form.ComboSex.listIndex > 2) {
        ctx.dialogs.showMessage("Sex the Flock Sex");
        return false;
    }
    const double age = ParseNumberOf(form.TextAge.text);
    if (!(age > 0 && age < kLastFlockAge)) {
        ctx.dialogs.showMessage("Set a Flock Age above 0 and below 69.5 days");
        return false;
    }
    const int male = form.ComboMales.listIndex;
    const int female = form.ComboFemales.listIndex;
    if (!IsBreedSlot(male) || !IsBreedSlot(female) || !IsBreedSlot(m.MaleBreed) ||
        !IsBreedSlot(m.FemaleBreed)) {
        ctx.dialogs.showMessage("Choose a Male Breed and a Female Breed");
        return false;
    }
    if (m.BreedCurveTable[1][1][static_cast<std::size_t>(male)] == 0) {
        ctx.dialogs.showMessage("The Male Breed has no growth values to calibrate from: choose another");
        return false;
    }
    // "Diet No." would leave the programme empty and the last feed weight written over the heading.
    if (DietCountOfText(form.ComboDiets.text) < 1) {
        ctx.dialogs.showMessage("Choose the No. of Diets");
        return false;
    }
    return true;
}

struct UnitCheck {
    const ComboBox AstartForm::*box;
    Int16 ModelState::*field;
    const char* message;
};

bool ReadUnitChoices(AppContext& ctx) {
    static const UnitCheck checks[] = {
        {&AstartForm::ComboEnergy, &ModelState::EnergyUnit, "Set the Energy Value"},
        {&AstartForm::ComboWts, &ModelState::WeightUnit, "Set the Weight Value"},
        {&AstartForm::ComboFeedCost, &ModelState::CostUnit, "Set the Feed Cost Value"},
        {&AstartForm::ComboAAs, &ModelState::AminoAcidBasis, "Set the Amino Acid Digest Value"},
    };
    for (const UnitCheck& check : checks) {
        const int index = (ctx.main.form.*check.box).listIndex;
        if (index == -1) {
            ctx.dialogs.showMessage(check.message);
            return false;
        }
        ctx.model.*check.field = static_cast<Int16>(index);
    }
    return true;
}

void ReadFlockFigures(AppContext& ctx, CalibrationState& cal) {
    ModelState& m = ctx.model;
    const AstartForm& form = ctx.main.form;
    cal.CalibrationTargetWeight = ConvertWeight(m, 1, ParseNumberOf(form.TextWt.text)) * 1000;
    m.ResultSex = static_cast<Int16>(form.ComboSex.listIndex);
    cal.FlockAge = ParseNumberOf(form.TextAge.text);
    cal.TargetFeedToGain[static_cast<std::size_t>(m.ResultSex)] = ParseNumberOf(form.TextQVL.text);
    cal.FlockFeedToGain = ParseNumberOf(form.TextQVL.text);
    m.MaleBreed = static_cast<Int16>(form.ComboMales.listIndex);
    m.FemaleBreed = static_cast<Int16>(form.ComboFemales.listIndex);
}

void ShowCarcass(AppContext& ctx) {
    ModelState& m = ctx.model;
    AstartForm& form = ctx.form();
    form.TextCarcass.toolTip = "Breast Wt, Thigh and Leg Meat " + form.TextCarcass.text;
    // A target below the day-0 weight gives a negative age; the daily arrays hold days 0..100.
    const double whole = std::floor(m.FinalAge);
    const int day = whole >= 0 ? static_cast<int>(std::min(whole, static_cast<double>(kDays - 1))) : 0;
    form.TextCarcass.text =
        " " + FormatSig4(BreastMeat(m, m.RunSex, day)) + " ,  " + FormatSig4(LegMeat(m, m.RunSex, day));
}

}  // namespace

CalibrateOutcome CalibrateLocationOutcome(AppContext& ctx, CalibrationState& cal) {
    ModelState& m = ctx.model;
    AstartForm& form = ctx.form();

    if (form.Location.text == "Location") {
        ctx.dialogs.showMessage("Name your Location and Try again");
        return CalibrateOutcome::Refused;
    }
    if (!InputsCanBeServed(ctx))
        return CalibrateOutcome::Refused;
    if (!ctx.dialogs.askYesNo("It will take some time to run the calibration, OKAY? "))
        return CalibrateOutcome::Cancelled;

    std::string weightText = form.TextWt.text;
    m.TargetValue = ConvertWeight(m, 1, ParseNumber(CommaToPoint(weightText))) * 1000;
    m.TargetKind = 1;
    if (ParseNumberOf(form.GridCurrFeed.text(kFeedWeightRow, 1)) == 0) {
        ctx.dialogs.showMessage("Set the Feed Intake Values");
        return CalibrateOutcome::Refused;
    }
    if (m.TargetValue == 0) {
        ctx.dialogs.showMessage("Set a Target Value");
        return CalibrateOutcome::Refused;
    }

    m.DietCount = DietCountOfText(form.ComboDiets.text);
    findgomp(m);
    form.CommandCalibrate.backColour = kCalibrateAccepted;
    form.requestRepaint();
    if (!ReadUnitChoices(ctx))
        return CalibrateOutcome::Refused;

    ReadFlockFigures(ctx, cal);
    DIETIN(ctx);
    // The growth curve is fitted on the calibration energies of the diets; cells still 0 (a Location
    // never calculated) would be filled from the table by the closing calculation only, which would
    // then grow the flock on other energies than those it was fitted on.
    FillMissingCalibrationEnergies(ctx);
    BuildPartTables(m);

    form.TextQVL.toolTip = form.TextQVL.text;
    form.TextAge.toolTip = form.TextAge.text;
    form.TextCost.text = FormatSig4(FeedCostPerBird(m));

    const FitEnd fit = FitLocation(ctx, cal);

    form.TextQVL.text = FormatSig4(m.FeedToGain);
    form.TextAge.text = FormatSig4(m.FinalAge);

    m.RunSex = m.ResultSex;
    m.TargetValue = TargetWeight(m, m.RunSex);
    m.TargetKind = 1;
    m.RunFailed = kFalse;
    RunSimulation(m, ctx.dialogs);
    cal.OtherRuns += 1;

    form.CommandCalibrate.backColour = kButtonFace;
    form.Command1.backColour = kPressNext;
    form.CommandSave.backColour = kPressNext;
    form.requestRepaint();

    RewriteFeedWeights(ctx);
    CalculateRun(ctx);
    ShowCarcass(ctx);

    form.evaluations = cal.TotalEvaluations;
    form.statusText = "Calibration " + std::string(fit == FitEnd::Complete ? "done" : "stopped") + ": " +
                      std::to_string(cal.TotalEvaluations) + " evaluations";
    ctx.dialogs.showMessage("Hover over Results that have changed to see old values");
    return fit == FitEnd::Complete ? CalibrateOutcome::Completed : CalibrateOutcome::Stopped;
}

void RewriteFeedWeights(AppContext& ctx) {
    ModelState& m = ctx.model;
    AstartForm& form = ctx.form();
    TableModel& grid = form.GridCurrFeed;
    double total = ParseNumberOf(form.TextQVL.text) * ParseNumberOf(form.TextWt.text);
    for (int a = 1; a <= m.DietCount - 1; ++a) {
        grid.setText(kFeedWeightRow, a,
                     FormatSig4(ConvertWeight(m, 2, m.DietFeedWeight[static_cast<std::size_t>(a)])));
        total = total - ParseNumberOf(grid.text(kFeedWeightRow, a));
    }
    grid.setText(kFeedWeightRow, m.DietCount, FormatSig4(total));
}

void CalibrateLocation(AppContext& ctx, CalibrationState& cal) {
    CalibrateLocationOutcome(ctx, cal);
}

}  // namespace ruvezuv
