#include "location/growth_model_file.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "numfmt/numfmt.h"

namespace ruvezuv {
namespace {

constexpr const char* kModelLabel = "Growth model";
constexpr const char* kRateLabel = "Potential rate scale";
constexpr const char* kMatureLabel = "Mature protein scale";
constexpr const char* kMaintenanceLabel = "Maintenance scale";
// A calibration that needs more than twice or less than half the breed's potential is not a
// calibration of this breed: such a file is refused rather than run.
constexpr double kLowestScale = 0.5;
constexpr double kHighestScale = 2.0;

std::optional<double> scaleOf(const std::string& text) {
    if (text.empty())
        return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(v) || v < kLowestScale || v > kHighestScale)
        return std::nullopt;
    return v;
}

std::string withoutLineEnd(std::string line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.pop_back();
    return line;
}

}  // namespace

std::string GrowthModelName(GrowthModel model) {
    return model == GrowthModel::Response ? "Nutrient response" : "Classic";
}

std::optional<GrowthModel> GrowthModelOfName(const std::string& name) {
    if (name == "Classic" || name == "classic")
        return GrowthModel::Classic;
    if (name == "Nutrient response" || name == "response")
        return GrowthModel::Response;
    return std::nullopt;
}

std::string GrowthModelFileText(const GrowthModelSettings& s) {
    return std::string(kModelLabel) + "\t" + GrowthModelName(s.model) + "\r\n" + kRateLabel + "\t" +
           NumberText(s.rateScale) + "\r\n" + kMatureLabel + "\t" + NumberText(s.matureScale) + "\r\n" +
           kMaintenanceLabel + "\t" + NumberText(s.maintenanceScale) + "\r\n";
}

Result<GrowthModelSettings> ParseGrowthModelFile(const std::string& text) {
    GrowthModelSettings s;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    bool named = false;
    while (std::getline(in, raw)) {
        ++number;
        const std::string line = withoutLineEnd(raw);
        if (line.empty())
            continue;
        const std::size_t tab = line.find('\t');
        const std::string label = line.substr(0, tab);
        const std::string value = tab == std::string::npos ? std::string() : line.substr(tab + 1);
        const std::string where = "line " + std::to_string(number) + " (\"" + label + "\")";
        if (label == kModelLabel) {
            const std::optional<GrowthModel> model = GrowthModelOfName(value);
            if (!model || value == "classic" || value == "response")
                return Result<GrowthModelSettings>::failure(where + ": the model is \"" + value +
                                                            "\", not \"Classic\" or \"Nutrient response\"");
            s.model = *model;
            named = true;
            continue;
        }
        double* field = label == kRateLabel          ? &s.rateScale
                        : label == kMatureLabel      ? &s.matureScale
                        : label == kMaintenanceLabel ? &s.maintenanceScale
                                                     : nullptr;
        if (field == nullptr)
            return Result<GrowthModelSettings>::failure(where + " is not a setting of the growth model file");
        const std::optional<double> v = scaleOf(value);
        if (!v)
            return Result<GrowthModelSettings>::failure(
                where + ": \"" + value + "\" is not a number from 0.5 to 2 written with a point");
        *field = *v;
    }
    if (!named)
        return Result<GrowthModelSettings>::failure("the file does not name its growth model");
    return s;
}

}  // namespace ruvezuv
