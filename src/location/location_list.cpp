#include "location/location_files.h"
#include "location/text_encoding.h"

namespace ruvezuv {

std::vector<std::string> ListLocations(FileSystem& files, const std::string& folder) {
    std::vector<std::string> names;
    for (const std::string& file : files.listFiles(folder, "*.clb")) {
        // The listing may match names in other cases; only a lower-case ".clb" names a Location.
        const std::size_t at = file.find(".clb");
        if (at != std::string::npos) {
            names.push_back(TextAsUtf8(file.substr(0, at)));
        }
    }
    return names;
}

}  // namespace ruvezuv
