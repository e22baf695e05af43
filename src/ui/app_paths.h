#pragma once
#include <QString>
#include <QStringList>
#include <string>

#include "mainwin/main_window_state.h"

namespace ruvezuv::ui {

// Where the program finds its shipped files: the program folder holds the trial ingredient matrix and
// the enzyme database, its demo/ sub-folder the demo Locations.
struct AppPaths {
    QString programFolder;
    QString demoFolder;
};

// The first candidate that holds a demo/ folder (the source tree's data/ when run from the build, the
// installed share/ruvezuv-growth/data otherwise); the first candidate when none does.
AppPaths findAppPaths(const QStringList& candidates);

// The folder text as the logic keeps folders: absolute, with a trailing "/".
std::string asFolder(const QString& folder);

// The formulation folder ~/.local/share/ruvezuv-growth/formulation/ and the grid-search trace
// ${XDG_STATE_HOME:-~/.local/state}/ruvezuv-growth/AllVals.txt, whose folders are created when missing.
Settings defaultSettings();

}  // namespace ruvezuv::ui
