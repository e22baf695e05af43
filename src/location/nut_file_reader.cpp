#include <cmath>

#include "location/field_reader.h"
#include "location/location_files.h"
#include "location/text_encoding.h"
#include "numfmt/numfmt.h"

namespace ruvezuv {
namespace {

constexpr int kFirstPosition = 2;
constexpr int kLastPosition = 14;

}  // namespace

std::optional<NutrientList> ReadNutrientList(FileSystem& files, const std::string& folder,
                                             std::string* error) {
    const std::string path = folder + "KDXList.txt";
    std::string why;
    const std::optional<std::string> text = files.readFile(path, &why);
    if (!text) {
        if (error && !why.empty())
            *error = "The nutrient list " + path + " cannot be read: " + why + ".";
        return std::nullopt;
    }
    NutrientList list;
    const std::string decoded = TextAsUtf8(*text);
    FieldReader in(decoded);
    while (!in.atEnd()) {
        const std::optional<double> position = in.wholeField();
        if (!position) {
            break;
        }
        std::string name = in.line().value_or("");
        name.erase(
            0, name.find_first_not_of(' ') == std::string::npos ? name.size() : name.find_first_not_of(' '));
        // Only positions 2 to 14 name rows of the table (Energy to Valine); others are passed over.
        if (*position >= kFirstPosition && *position <= kLastPosition) {
            const auto p = static_cast<std::size_t>(*position);
            list.rowHeadings[p + 2] = name;
            list.nutrientNumber[p] =
                static_cast<std::int16_t>(std::nearbyint(LeadingNumber(name.substr(0, 3))));
            list.present[p] = true;
        }
        if (*position + 1 > kLastPosition) {
            break;
        }
    }
    return list;
}

}  // namespace ruvezuv
