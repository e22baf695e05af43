#pragma once
#include <string>

#include "mainwin/app_context.h"

namespace ruvezuv {

// Reads name.clb, name.stg, name.cal and name.dts, where name is state().CalibrationFileName less its
// last four characters, into the model state and the main window. The calibration file is read
// completely and checked before anything changes: when it is missing, unreadable or shorter than its
// fixed part, a message is shown, nothing changes, and the result is false.
bool ReadLocation(AppContext& ctx);

// Parses line 7 of the calibration file (the change days); sets LocationDietCount from the values.
void ReadChangeDays(AppContext& ctx, const std::string& line);

// Fills the diet table from a diet file.
void ReadDietFile(AppContext& ctx, const std::string& path);

// Reads KDXList.txt of the data folder (row headings and KdxNutrientNumber).
void ReadNutFile(AppContext& ctx);

// Writers. Each file is written whole to a temporary name and renamed into place; a file that cannot
// be written is reported with a message and the result is false.
bool WriteCalibrationFile(AppContext& ctx, const std::string& name);  // then .stg and .cal
bool WriteSettingsFile(AppContext& ctx, const std::string& name);
bool WriteFlockFile(AppContext& ctx, const std::string& name);
bool WriteDietFile(AppContext& ctx);

// When the text holds a folder separator ("\" or "/"), DataFolder becomes the text up to and including
// the last one (with "/" as separator) and the text keeps only what follows it.
void SplitFolder(MainWindowState& state, std::string& text);

// "Save Calibration": the save dialog, the prompts and the four writers.
void SaveLocation(AppContext& ctx);

}  // namespace ruvezuv
