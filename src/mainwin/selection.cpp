#include "mainwin/selection.h"

#include <algorithm>

#include "location/location_files.h"
#include "location/location_list.h"
#include "mainwin/diet_edit.h"
#include "mainwin/startup.h"

namespace ruvezuv {
namespace {

constexpr const char* kSearchEntry = "SEARCH";

void resetWeekTemperatures(ModelState& m) {
    for (std::size_t w = 1; w <= 15; ++w) {
        m.WeekReferenceTemperature[w] = w == 1 ? 35.0 : w == 2 ? 29.0 : w == 3 ? 23.0 : 20.0;
        m.WeekTemperature[w] = m.WeekReferenceTemperature[w];
    }
}

bool calibrated(const ModelState& m) {
    return m.GrowthCurve[1][1] > 0;
}

int lastExact(const ComboBox& box, const std::string& name) {
    for (int i = static_cast<int>(box.items.size()) - 1; i >= 0; --i)
        if (box.items[static_cast<std::size_t>(i)] == name)
            return i;
    return -1;
}

// What a selection does once the Location is read: the fixed tables, headings, snapshot, nutrient list,
// temperatures and the button to press next.
void showSelectedLocation(AppContext& ctx) {
    MainWindowState& st = ctx.state();
    AstartForm& form = ctx.form();
    ModelState& m = ctx.model;
    ComboBox& box = form.Location;
    SetLabelsAndBreeds(ctx);
    st.LocationName = box.text;
    FillGrid(ctx);
    UpdateRestict(ctx);
    if (ctx.files.fileExists(st.DataFolder + box.text + "List.txt"))
        ReadNutFile(ctx);
    resetWeekTemperatures(m);
    st.CalcDone = false;
    if (calibrated(m))
        form.Command1.backColour = kPressNext;
    else
        form.CommandCalibrate.backColour = kPressNext;
}

}  // namespace

void SearchLocation(AppContext& ctx) {
    MainWindowState& st = ctx.state();
    if (!st.SearchStartFolderSet) {
        st.SearchStartFolder = st.DataFolder;
        st.SearchStartFolderSet = true;
    }
    const std::optional<FileChoice> choice =
        ctx.dialogs.openFile({"Calibration File", "CLB File | *.clb", "*.clb", st.SearchStartFolder});
    if (!choice)
        return;
    const std::string& path = choice->path;
    const std::size_t sep = path.find_last_of("/\\");
    const std::string stem = path.substr(0, path.size() >= 4 ? path.size() - 4 : 0);
    const std::size_t stemSep = stem.find_last_of("/\\");
    const std::string name = stemSep == std::string::npos ? stem : stem.substr(stemSep + 1);

    st.CalibrationFileName =
        choice->fileName.empty() && sep != std::string::npos ? path.substr(sep + 1) : choice->fileName;
    if (sep != std::string::npos) {
        std::string folder = path.substr(0, sep + 1);
        std::replace(folder.begin(), folder.end(), '\\', '/');
        st.DataFolder = folder;
    }
    st.LocationName = name;

    AddList1(ctx);
    const int found = lastExact(ctx.form().Location, name);
    if (found >= 0) {
        ctx.form().Location.select(found);
        SelectLocation(ctx);
    }
}

void SelectLocation(AppContext& ctx) {
    MainWindowState& st = ctx.state();
    AstartForm& form = ctx.form();
    ComboBox& box = form.Location;
    if (box.listIndex < 0 || box.listIndex >= static_cast<int>(box.items.size()))
        return;
    if (box.items[static_cast<std::size_t>(box.listIndex)] == kSearchEntry) {
        // The search selects the Location it found, and that selection loads it.
        SearchLocation(ctx);
        if (box.text == kSearchEntry) {
            // Cancelled, or the chosen file is not listed: the box shows the Location it held, so that a
            // later save does not name a Location "SEARCH".
            box.listIndex = box.findExact(st.LocationName);
            box.text = st.LocationName;
        }
        return;
    }

    st.CalibrationFileName = box.text + ".clb";
    if (!ReadLocation(ctx)) {
        // The reader has told the user; the window keeps the Location it showed.
        st.CalcDone = false;
        return;
    }
    showSelectedLocation(ctx);
}

void InsertLocation(AppContext& ctx, const std::string& name) {
    ComboBox& box = ctx.form().Location;
    box.items.insert(box.items.begin(), name);
    ctx.state().LocationReady = true;
    box.select(0);
    // A name the import has just made up has no files yet: there is nothing to read, and telling the
    // user that its calibration file cannot be opened would only alarm them. The window takes it as
    // the selected Location and the import fills its diet table.
    if (!ctx.files.fileExists(ctx.state().DataFolder + name + ".clb")) {
        ctx.state().CalibrationFileName = name + ".clb";
        showSelectedLocation(ctx);
        return;
    }
    SelectLocation(ctx);
}

void LocationLostFocus(AppContext& ctx) {
    // Leaving the box reloads only a Location other than the one shown: reloading the same one would
    // throw away the user's unsaved edits of the diet table.
    // A search starts only when "SEARCH" is picked, not when the box is left.
    const std::string& text = ctx.form().Location.text;
    if (text != ctx.state().LocationName && text != kSearchEntry)
        SelectLocation(ctx);
    if (!calibrated(ctx.model))
        ctx.form().CommandCalibrate.backColour = kPressNext;
}

void LocationTextEdited(AppContext& ctx) {
    ComboBox& box = ctx.form().Location;
    // Typed text selects the entry it names exactly; any other text selects none.
    box.listIndex = box.findExact(box.text);
    ctx.state().CalcDone = false;
}

void CommandImport(AppContext& ctx) {
    if (ctx.dialogs.askYesNo("Enter Yes if Using an KDX Database - No - Exit"))
        ctx.windows.openImportWindow();
}

}  // namespace ruvezuv
