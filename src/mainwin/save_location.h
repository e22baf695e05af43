#pragma once
#include <string>

#include "location/location.h"
#include "mainwin/app_context.h"

namespace ruvezuv {

// "Save Calibration": the save dialog, the prompts and the four writers.
void SaveLocation(AppContext& ctx);

// The writers behind it, each with its prompt. Each file is written whole to a temporary name and
// renamed into place; a file that cannot be written is reported with a message and the result is false.
bool WriteCalibrationFile(AppContext& ctx, const std::string& name);  // then .stg and .cal
bool WriteSettingsFile(AppContext& ctx, const std::string& name);
bool WriteFlockFile(AppContext& ctx, const std::string& name);
bool WriteDietFile(AppContext& ctx);

// The Location as the window shows it, named `name`, for the writers. An empty row heading of the
// diet table first receives its RowHeadings entry, in the table too.
Location ShownLocation(AppContext& ctx, const std::string& name);

// When the text holds a folder separator ("\" or "/"), DataFolder becomes the text up to and including
// the last one (with "/" as separator) and the text keeps only what follows it.
void SplitFolder(MainWindowState& state, std::string& text);

}  // namespace ruvezuv
