#include "calibration/flock_checks.h"

#include "flock/flock_limits.h"
#include "model/units.h"
#include "numfmt/numfmt.h"

namespace ruvezuv {
namespace {

std::string notANumber(const Label& box, const std::string& text) {
    return box.caption + ": \"" + text + "\" is not a number";
}

}  // namespace

std::string FlockAgeProblem(const AstartForm& form) {
    if (!IsNumberText(form.TextAge.text))
        return notANumber(form.LabelAge, form.TextAge.text);
    if (!FlockAgeInRange(ParseNumberOf(form.TextAge.text)))
        return "Set a Flock Age " + std::string(kFlockAgeRangeText);
    return {};
}

std::string FlockFiguresProblem(const AstartForm& form, const ModelState& m) {
    std::string problem = FlockAgeProblem(form);
    if (problem.empty())
        problem = FlockFigureProblem(form, m);
    return problem;
}

std::string FlockFigureProblem(const AstartForm& form, const ModelState& m) {
    const std::string& weightText = form.TextWt.text;
    if (!weightText.empty() && !IsNumberText(weightText))
        return notANumber(form.LabelWt, weightText);
    const double weight = ParseNumberOf(weightText);
    const int sex = form.ComboSex.listIndex;
    if (weight != 0 && !FlockWeightInRange(m, sex, ConvertWeight(m, 1, weight)))
        return "Set a " + form.LabelWt.caption + " " + FlockWeightRangeText(m, sex);
    const std::string& feedToGainText = form.TextQVL.text;
    if (!IsNumberText(feedToGainText))
        return notANumber(form.LabelQVL, feedToGainText);
    if (!FeedToGainInRange(ParseNumberOf(feedToGainText)))
        return "Set a " + form.LabelQVL.caption + " " + std::string(kFeedToGainRangeText);
    return {};
}

}  // namespace ruvezuv
