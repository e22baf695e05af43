#include "trial/trial_inputs.h"

#include "flock/flock_limits.h"
#include "model/units.h"
#include "numfmt/numfmt.h"

namespace ruvezuv {
namespace {

constexpr double kMostInclusion = 100;

bool isEmpty(const std::string& text) {
    return text.find_first_not_of(" \t") == std::string::npos;
}

// Left to the "missing" messages: nothing typed, or a plain 0.
bool leftToMissingCheck(const std::string& text) {
    return isEmpty(text) || (IsNumberText(text) && ParseNumberOf(text) == 0);
}

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

std::optional<std::string> weightProblem(TrialContext& ctx) {
    const std::string& text = ctx.form.finalWeightBox.text;
    const std::string box = "The " + ctx.form.finalWeightLabel.caption + " " + quoted(text);
    if (!IsNumberText(text))
        return box + " is not a number.";
    const ModelState& m = ctx.model();
    if (FlockWeightInRange(m, m.RunSex, ConvertWeight(m, 1, ParseNumberOf(text))))
        return std::nullopt;
    return box + " must be " + FlockWeightRangeText(m, m.RunSex) +
           " (10 kg), in the weight unit of the main window.";
}

std::optional<std::string> feedToGainProblem(TrialContext& ctx) {
    const std::string& text = ctx.form.feedConversionBox.text;
    const std::string box = "The " + ctx.form.feedConversionLabel.caption + " " + quoted(text);
    if (!IsNumberText(text))
        return box + " is not a number.";
    if (FeedToGainInRange(ParseNumberOf(text)))
        return std::nullopt;
    return box + " must be " + std::string(kFeedToGainRangeText) + ".";
}

std::optional<std::string> ageProblem(TrialContext& ctx) {
    const std::string& text = ctx.form.finalAgeBox.text;
    const std::string box = "The " + ctx.form.finalAgeLabel.caption + " " + quoted(text);
    if (!IsNumberText(text))
        return box + " is not a number.";
    if (FlockAgeInRange(ParseNumberOf(text)))
        return std::nullopt;
    return box + " must be " + std::string(kFlockAgeRangeText) + ".";
}

}  // namespace

std::optional<std::string> CheckTrialTargets(TrialContext& ctx) {
    TrialForm& form = ctx.form;
    if (!leftToMissingCheck(form.finalWeightBox.text))
        if (auto problem = weightProblem(ctx))
            return problem;
    if (!leftToMissingCheck(form.feedConversionBox.text))
        if (auto problem = feedToGainProblem(ctx))
            return problem;
    if (!leftToMissingCheck(form.finalAgeBox.text))
        if (auto problem = ageProblem(ctx))
            return problem;
    // A trial flock that converts feed better than any breed cannot be fitted to.
    if (!leftToMissingCheck(form.finalWeightBox.text) && !leftToMissingCheck(form.feedConversionBox.text)) {
        const ModelState& m = ctx.model();
        const double kg = ConvertWeight(m, 1, ParseNumberOf(form.finalWeightBox.text));
        if (!FeedToGainPlausible(ParseNumberOf(form.feedConversionBox.text), kg))
            return "The " + form.feedConversionLabel.caption + " " + quoted(form.feedConversionBox.text) +
                   " " + ImplausibleFeedToGainText(kg) + ".";
    }
    return std::nullopt;
}

std::optional<std::string> InclusionRateProblem(const std::string& text, const std::string& ingredient,
                                                int diet) {
    if (isEmpty(text))
        return std::nullopt;
    const std::string what = "The inclusion rate of " + ingredient + " in diet " + std::to_string(diet) +
                             " (" + quoted(text) + ")";
    if (!IsNumberText(text))
        return what + " is not a number.";
    const double v = ParseNumberOf(text);
    if (v < 0 || v > kMostInclusion)
        return what + " must be from 0 to 100 %.";
    return std::nullopt;
}

std::optional<std::string> CheckTrialInclusions(TrialContext& ctx) {
    const TableModel& grid = ctx.form.ingredientTable;
    for (int r = 1; r <= kTrialIngredientRows; ++r) {
        if (ctx.trial.SelectedIngredient[static_cast<std::size_t>(r)] <= 0)
            continue;
        const std::string name =
            grid.text(r, 0).empty() ? "the ingredient of row " + std::to_string(r) : grid.text(r, 0);
        for (int d = 1; d <= ctx.model().DietCount && d < grid.cols(); ++d)
            if (auto problem = InclusionRateProblem(grid.text(r, d), name, d))
                return problem;
    }
    return std::nullopt;
}

}  // namespace ruvezuv
