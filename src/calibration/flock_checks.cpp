#include "calibration/flock_checks.h"

#include "model/units.h"
#include "numfmt/numfmt.h"

namespace ruvezuv {
namespace {

constexpr double kHeaviestFlockKg = 10;
// The fit simulates 70 days and reads the day after the flock age.
constexpr double kLastFlockAge = 69.5;
constexpr double kLowestFeedToGain = 0.8;
constexpr double kHighestFeedToGain = 4;

double dayZeroWeightGrams(const ModelState& m, int sex) {
    if (sex == kMales)
        return m.GrowthCurve[1][0];
    if (sex == kFemales)
        return m.GrowthCurve[2][0];
    return (m.GrowthCurve[1][0] + m.GrowthCurve[2][0]) * 0.5;
}

std::string notANumber(const Label& box, const std::string& text) {
    return box.caption + ": \"" + text + "\" is not a number";
}

}  // namespace

std::string FlockAgeProblem(const AstartForm& form) {
    if (!IsNumberText(form.TextAge.text))
        return notANumber(form.LabelAge, form.TextAge.text);
    const double age = ParseNumberOf(form.TextAge.text);
    if (!(age > 0 && age < kLastFlockAge))
        return "Set a Flock Age above 0 and below 69.5 days";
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
    if (weight != 0) {
        const double grams = ConvertWeight(m, 1, weight) * 1000;
        const double start = dayZeroWeightGrams(m, form.ComboSex.listIndex);
        if (!(grams > start && grams <= kHeaviestFlockKg * 1000))
            return "Set a " + form.LabelWt.caption + " above the flock's day-0 weight of " +
                   FormatSig4(ConvertWeight(m, 2, start / 1000)) + " and at most " +
                   FormatSig4(ConvertWeight(m, 2, kHeaviestFlockKg));
    }
    const std::string& feedToGainText = form.TextQVL.text;
    if (!IsNumberText(feedToGainText))
        return notANumber(form.LabelQVL, feedToGainText);
    const double feedToGain = ParseNumberOf(feedToGainText);
    if (!(feedToGain >= kLowestFeedToGain && feedToGain <= kHighestFeedToGain))
        return "Set a " + form.LabelQVL.caption + " from 0.8 to 4";
    return {};
}

}  // namespace ruvezuv
