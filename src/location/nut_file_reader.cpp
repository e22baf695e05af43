#include <cmath>

#include "location/field_reader.h"
#include "location/location_files.h"
#include "numfmt/numfmt.h"

namespace ruvezuv {
namespace {

constexpr int kFirstPosition = 2;
constexpr int kLastPosition = 14;

}  // namespace

void ReadNutFile(AppContext& ctx) {
    MainWindowState& st = ctx.state();
    const std::optional<std::string> text = ctx.files.readFile(st.DataFolder + "KDXList.txt");
    if (!text) {
        return;
    }
    FieldReader in(*text);
    while (!in.atEnd()) {
        const std::optional<double> position = in.wholeField();
        if (!position) {
            return;
        }
        std::string name = in.line().value_or("");
        name.erase(
            0, name.find_first_not_of(' ') == std::string::npos ? name.size() : name.find_first_not_of(' '));
        // Only positions 2 to 14 name rows of the table (Energy to Valine); others are passed over.
        if (*position >= kFirstPosition && *position <= kLastPosition) {
            const int p = static_cast<int>(*position);
            ctx.form().GridCurrFeed.setText(p + 2, 0, name);
            st.KdxNutrientNumber[static_cast<std::size_t>(p)] =
                static_cast<std::int16_t>(std::nearbyint(LeadingNumber(name.substr(0, 3))));
        }
        if (*position + 1 > kLastPosition) {
            return;
        }
    }
}

}  // namespace ruvezuv
