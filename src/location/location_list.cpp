#include "location/location_list.h"

namespace ruvezuv {

void AddList1(AppContext& ctx) {
    ComboBox& box = ctx.form().Location;
    box.clear();
    for (const std::string& file : ctx.files.listFiles(ctx.state().DataFolder, "*.clb")) {
        // The listing may match names in other cases; only a lower-case ".clb" names a Location.
        const std::size_t at = file.find(".clb");
        if (at != std::string::npos) {
            box.addItem(file.substr(0, at));
        }
    }
    box.addItem("SEARCH");
}

}  // namespace ruvezuv
