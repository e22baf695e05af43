#pragma once
#include "mainwin/app_context.h"

namespace ruvezuv {

// The name of the Location on screen, the one a question or a save about the values shown names: a
// name typed into the Location box that names no listed Location (while typing, or left there since),
// else the Location last loaded or saved.
std::string ShownLocationName(AppContext& ctx);

// What a save of the Location shown would write now counts as saved: after it was loaded or saved.
void MarkLocationSaved(AppContext& ctx);
// The Location shown has never been saved (the import has just made it up).
void MarkLocationUnsaved(AppContext& ctx);
// A diet cell, a flock box, a unit or breed choice or the calibration changed since the Location shown
// was loaded or saved, or it was never saved.
bool HasUnsavedChanges(AppContext& ctx);
// What a save of the Location shown would write now, to tell later whether it changed.
std::string ShownLocationText(AppContext& ctx);

// Before the Location shown is left (another Location, "ReRead Diet Input", "Import Data", closing the
// program): when it has unsaved changes, asks "Save the changes to NAME?", NAME the Location on screen
// (ShownLocationName). Save runs "Save Calibration" for it under that name; true when the caller may go on
// (saved, discarded, or nothing to save), false when the user cancelled or the save did not happen.
bool AskToSaveChanges(AppContext& ctx);

}  // namespace ruvezuv
