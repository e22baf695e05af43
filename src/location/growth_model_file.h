#pragma once
#include <optional>
#include <string>

#include "platform/result.h"

namespace ruvezuv {

// Which growth model a Location's runs use: the calibrated Classic model, or the nutrient-response
// model, whose potential a calibration adjusts by the three scales.
enum class GrowthModel { Classic, Response };

struct GrowthModelSettings {
    GrowthModel model = GrowthModel::Classic;
    double rateScale = 1;         // the potential's rate of maturing
    double matureScale = 1;       // the potential's mature protein weight
    double maintenanceScale = 1;  // maintenance energy
};

// "Classic" and "Nutrient response", as the choice box shows them and the file stores them.
std::string GrowthModelName(GrowthModel model);
// The model of a name: the shown names, or "classic" and "response" as the command line takes them.
std::optional<GrowthModel> GrowthModelOfName(const std::string& name);

// The Location's growth model lives in NAME.gmd beside its other files: one "label<TAB>value" line per
// setting, CR LF line ends, numbers with a point. A Location without the file runs on Classic.
std::string GrowthModelFileText(const GrowthModelSettings& settings);
// Unknown labels, unreadable numbers, scales outside 0.5-2 and an unknown model are errors naming the line.
Result<GrowthModelSettings> ParseGrowthModelFile(const std::string& text);

}  // namespace ruvezuv
