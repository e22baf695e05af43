#include "mainwin/unsaved_changes.h"

#include "location/location_texts.h"
#include "mainwin/location_view.h"
#include "mainwin/save_location.h"

namespace ruvezuv {
// Everything a save would write for the Location shown, in one text.
std::string ShownLocationText(AppContext& ctx) {
    const Location loc = CollectLocation(ctx.model, ctx.main, ctx.state().LocationName);
    return CalibrationFileText(loc) + SettingsFileText(loc) + FlockFileText(loc) + DietFileText(loc) +
           DietExtrasFileText(loc);
}

void MarkLocationSaved(AppContext& ctx) {
    ctx.state().SavedLocationText = ShownLocationText(ctx);
}

void MarkLocationUnsaved(AppContext& ctx) {
    ctx.state().SavedLocationText.reset();
}

bool HasUnsavedChanges(AppContext& ctx) {
    const MainWindowState& st = ctx.state();
    if (st.LocationName.empty())
        return false;
    return !st.SavedLocationText || *st.SavedLocationText != ShownLocationText(ctx);
}

bool AskToSaveChanges(AppContext& ctx) {
    if (!HasUnsavedChanges(ctx))
        return true;
    const std::string name = ctx.state().LocationName;
    switch (ctx.dialogs.askSaveChanges("Save the changes to " + name + "?")) {
        case SaveChoice::Save:
            return SaveLocationAs(ctx, name);
        case SaveChoice::Discard:
            return true;
        case SaveChoice::Cancel:
            return false;
    }
    return false;
}

}  // namespace ruvezuv
