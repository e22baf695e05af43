// The windows that other parts of the program add to the desktop program register here: each gets a
// factory that makes the window once; the main window's logic opens them through WindowOpener.
#include "ui/desktop_session.h"
#include "ui/enzyme_window.h"
#include "ui/feed_import_window.h"
#include "ui/ingredient_library_window.h"
#include "ui/optimiser_window.h"
#include "ui/records_window.h"

namespace ruvezuv::ui {

void registerPluggedWindows(DesktopSession& session) {
    // "frmCloud": the feed-database import (opened by "Import Data").
    registerFrmCloud(session);
    // "FrmEnzyme1": the enzyme set-up (opened by "Add an Enzyme", enzyme edition only).
    registerFrmEnzyme1(session);
    // The profit optimiser (Run > "Optimise Programme...").
    session.registerWindow("optimiser", [](DesktopSession& s) -> QWidget* { return new OptimiserWindow(s); });
    // The ingredient library (File > "Ingredient Library...").
    registerIngredientLibraryWindow(session);
    // Fitting the Location to the farm's flock records (Run > "Calibrate to Records...").
    registerRecordsWindow(session);
}

}  // namespace ruvezuv::ui
