#include "location/location_files.h"
#include "location/location_texts.h"

namespace ruvezuv {

std::string WriteLocation(FileSystem& files, const std::string& folder, const Location& location) {
    const std::string base = folder + location.name;
    const std::pair<std::string, std::string> parts[] = {{base + ".clb", CalibrationFileText(location)},
                                                         {base + ".stg", SettingsFileText(location)},
                                                         {base + ".cal", FlockFileText(location)},
                                                         {base + ".dts", DietFileText(location)}};
    for (const auto& [path, bytes] : parts) {
        std::string error;
        if (!files.writeFile(path, bytes, &error)) {
            return "Could not write the file " + path + (error.empty() ? "" : ": " + error) +
                   ". The Location was not saved completely.";
        }
    }
    return {};
}

}  // namespace ruvezuv
