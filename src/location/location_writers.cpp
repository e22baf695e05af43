#include "location/location_files.h"
#include "location/location_name.h"
#include "location/location_texts.h"

namespace ruvezuv {

std::string WriteLocation(FileSystem& files, const std::string& folder, const Location& location) {
    if (const std::optional<std::string> problem = LocationNameProblem(location.name))
        return *problem + " Nothing was saved.";
    const std::string base = folder + location.name;
    const CommitResult r = files.commitFiles({{base + ".clb", CalibrationFileText(location)},
                                              {base + ".stg", SettingsFileText(location)},
                                              {base + ".cal", FlockFileText(location)},
                                              {base + ".dts", DietFileText(location)}});
    return r.ok ? std::string() : "The Location was not saved. " + r.message();
}

}  // namespace ruvezuv
