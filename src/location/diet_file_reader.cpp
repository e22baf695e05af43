#include <cmath>

#include "location/field_reader.h"
#include "location/location_files.h"

namespace ruvezuv {
namespace {

constexpr int kFieldsPerDiet = 18;

std::string afterFirstTab(const std::string& field) {
    const std::size_t tab = field.find('\t');
    return tab == std::string::npos ? field : field.substr(tab + 1);
}

int fieldCount(const std::string& text) {
    FieldReader in(text);
    int count = 0;
    while (!in.atEnd() && in.textField()) {
        ++count;
    }
    return count;
}

}  // namespace

void ReadDietFile(AppContext& ctx, const std::string& path) {
    const std::optional<std::string> text = ctx.files.readFile(path);
    if (!text) {
        return;
    }
    // A count that is not a multiple of 18 rounds half to even: 27 fields make 2 diets, 45 make 2.
    const int diets =
        static_cast<int>(std::nearbyint(fieldCount(*text) / static_cast<double>(kFieldsPerDiet)));
    TableModel& grid = ctx.form().GridCurrFeed;
    FieldReader in(*text);
    // The table has five diet columns; blocks beyond them have nowhere to go.
    for (int d = 1; d <= diets && d <= kMaxDiets; ++d) {
        if (!in.textField() || !in.textField()) {
            return;
        }
        for (int k = 1; k <= 16; ++k) {
            const std::optional<std::string> field = in.textField();
            if (!field) {
                return;
            }
            const std::string value = afterFirstTab(*field);
            if (k == 1) {
                grid.setText(2, d, value);
            } else if (k == 2) {
                // The calibration file has usually put the feed weight there already.
                if (grid.text(3, d).empty()) {
                    grid.setText(3, d, value);
                }
            } else {
                grid.setText(k + 1, d, value);
            }
        }
    }
}

}  // namespace ruvezuv
