#pragma once
#include <string>

namespace ruvezuv {

// The folder of the running executable, from the system's own record of it (/proc/self/exe), ending
// in "/"; empty when it cannot be told.
std::string executableFolder();

// Where a program finds the files it ships: the trial ingredient matrix, the enzyme database and the
// demo Locations in demo/.
struct ProgramFiles {
    std::string dataFolder;  // ends in "/"; empty when neither an install nor a build tree was found
    bool installed = false;  // an install (BIN/../share/ruvezuv-growth/data), not a build tree
};

// From the executable's folder: BIN/../share/ruvezuv-growth/data of an install; in a build tree (a
// folder up to four levels above the executable holds the CMakeCache.txt of this project) the source
// tree's data/. No path is compiled in, so an installed program never reads a checkout.
ProgramFiles findProgramFiles(const std::string& exeFolder = executableFolder());

// The demo folder an installed program starts on: a copy of the shipped demo Locations in the user's
// data folder (${XDG_DATA_HOME:-~/.local/share}/ruvezuv-growth/demo/), made on the first start and
// never again, so a calibration of a demo Location can be saved. The copy is made under a temporary
// name and renamed, so a start that is interrupted leaves no half copy. Empty (why in error) when the
// copy cannot be made.
std::string userDemoFolder(const std::string& shippedDemo, std::string* error = nullptr);

// The Access reader program: $RUVEZUV_MDB_READER when set; else ruvezuv-mdb-read beside the
// executable (a build tree) or in BIN/../libexec/ruvezuv-growth/ (an install). Empty when none exists.
std::string findReaderProgram(const std::string& exeFolder = executableFolder());

}  // namespace ruvezuv
