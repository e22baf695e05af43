#include <algorithm>

#include "mainwin/save_location.h"

#include "location/location_texts.h"
#include "mainwin/location_view.h"
#include "numfmt/numfmt.h"

namespace ruvezuv {
namespace {

constexpr const char* kPromptTitle = "Change The File if needed";

// The prompt that lets the user change a proposed path; the first words say whether it exists.
std::string askPath(AppContext& ctx, const std::string& proposed) {
    const std::string intro = ctx.files.fileExists(proposed)
                                  ? "File Name exists, change to avoid writing over it "
                                  : "File Name is new ";
    return ctx.dialogs.inputBox(intro + proposed, kPromptTitle, proposed);
}

bool writeOrReport(AppContext& ctx, const std::string& path, const std::string& bytes) {
    std::string error;
    if (ctx.files.writeFile(path, bytes, &error)) {
        return true;
    }
    ctx.dialogs.showMessage("Could not write the file " + path + (error.empty() ? "" : ": " + error) +
                            ". The Location was not saved completely.");
    return false;
}

std::string withForwardSlashes(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

bool containsClb(const std::string& name) {
    return name.find(".clb") != std::string::npos;
}

}  // namespace

Location ShownLocation(AppContext& ctx, const std::string& name) {
    TableModel& grid = ctx.form().GridCurrFeed;
    for (int r = 0; r < kDietFileRows; ++r) {
        if (grid.text(r, 0).empty())
            grid.setText(r, 0, ctx.state().RowHeadings[static_cast<std::size_t>(r + 1)]);
    }
    return CollectLocation(ctx.model, ctx.main, name);
}

void SplitFolder(MainWindowState& state, std::string& text) {
    const std::size_t sep = text.find_last_of("/\\");
    if (sep == std::string::npos) {
        return;
    }
    state.DataFolder = withForwardSlashes(text.substr(0, sep + 1));
    text.erase(0, sep + 1);
}

bool WriteCalibrationFile(AppContext& ctx, const std::string& name) {
    MainWindowState& st = ctx.state();
    const std::string proposed = st.DataFolder + name + (containsClb(name) ? "" : ".clb");
    std::string answer = askPath(ctx, proposed);
    if (answer.empty()) {
        return false;
    }
    SplitFolder(st, answer);
    // Line 7 and the settings file's change days are those of the flock sex now chosen; no choice at all
    // counts as the mixed flock.
    const int sex = ctx.form().ComboSex.listIndex;
    ctx.model.RunSex = static_cast<Int16>(sex >= 0 && sex <= 2 ? sex : 0);
    if (st.LocationDietCount == 0) {
        st.LocationDietCount = ctx.model.DietCount;
    }
    if (!writeOrReport(ctx, st.DataFolder + answer, CalibrationFileText(ShownLocation(ctx, name)))) {
        return false;
    }
    const bool settings = WriteSettingsFile(ctx, name);
    const bool flock = WriteFlockFile(ctx, name);
    return settings && flock;
}

bool WriteSettingsFile(AppContext& ctx, const std::string& name) {
    std::string answer = askPath(ctx, ctx.state().DataFolder + name + ".stg");
    if (answer.size() < 4) {
        return false;
    }
    // A drive letter typed in front of a full path is dropped.
    const std::size_t first = answer.find(':');
    const std::size_t second = first == std::string::npos ? first : answer.find(':', first + 1);
    if (second != std::string::npos) {
        answer.erase(0, second - 1);
    }
    // A bare file name goes into the data folder with its companions, not into whatever folder the
    // program happens to run in.
    std::string path = withForwardSlashes(answer);
    if (path.find('/') == std::string::npos) {
        path = ctx.state().DataFolder + path;
    }
    return writeOrReport(ctx, path, SettingsFileText(ShownLocation(ctx, name)));
}

bool WriteFlockFile(AppContext& ctx, const std::string& name) {
    return writeOrReport(ctx, ctx.state().DataFolder + name + ".cal",
                         FlockFileText(ShownLocation(ctx, name)));
}

bool WriteDietFile(AppContext& ctx) {
    MainWindowState& st = ctx.state();
    std::string answer = askPath(ctx, st.DataFolder + st.SaveName + ".dts");
    if (answer.size() < 4) {
        return false;
    }
    SplitFolder(st, answer);
    return writeOrReport(ctx, st.DataFolder + answer, DietFileText(ShownLocation(ctx, st.SaveName)));
}

void SaveLocation(AppContext& ctx) {
    MainWindowState& st = ctx.state();
    st.SaveName = ctx.form().Location.text;
    const std::optional<FileChoice> choice =
        ctx.dialogs.saveFile({"Save New Location", "CLB File | *.clb", st.SaveName + ".clb", st.DataFolder});
    if (!choice) {
        return;
    }
    std::string fileName = choice->fileName;
    const std::string path = withForwardSlashes(choice->path);
    const std::size_t sep = path.find_last_of('/');
    if (sep != std::string::npos) {
        st.DataFolder = path.substr(0, sep + 1);
        if (fileName.empty()) {
            fileName = path.substr(sep + 1);
        }
    } else if (fileName.empty()) {
        fileName = path;
    }
    StripDotSuffix(fileName);
    WriteCalibrationFile(ctx, fileName);
    WriteDietFile(ctx);
}

}  // namespace ruvezuv
