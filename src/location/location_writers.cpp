#include "economics/economic_settings_file.h"
#include "location/location_files.h"
#include "location/location_name.h"
#include "location/location_texts.h"
#include "location/read_back.h"
#include "location/text_encoding.h"

namespace ruvezuv {

std::string WriteLocation(FileSystem& files, const std::string& folder, const Location& location) {
    if (const std::optional<std::string> problem = LocationNameProblem(location.name))
        return *problem + " Nothing was saved.";
    // A Location whose files carry the Windows-1252 spelling of its name keeps them.
    const std::string base = folder + LocationFileName(files, folder, location.name);
    std::vector<FileWrite> set = {{base + ".clb", CalibrationFileText(location)},
                                  {base + ".stg", SettingsFileText(location)},
                                  {base + ".cal", FlockFileText(location)},
                                  {base + ".dts", DietFileText(location)},
                                  {base + ".eco", EconomicSettingsText(location.economics)}};
    if (location.hasExtras)
        set.push_back({base + ".dtx", DietExtrasFileText(location)});
    if (location.hasGrowthModel || location.growthModel.model != GrowthModel::Classic)
        set.push_back({base + ".gmd", GrowthModelFileText(location.growthModel)});
    if (const std::optional<std::string> problem = ReadBackProblem(set))
        return "The Location was not saved. " + *problem;
    const CommitResult r = files.commitFiles(set);
    return r.ok ? std::string() : "The Location was not saved. " + r.message();
}

}  // namespace ruvezuv
