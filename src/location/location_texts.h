#pragma once
#include <string>

#include "mainwin/app_context.h"

namespace ruvezuv {

// The bytes the writers put into the Location files, built from the model and the window as they
// stand (the writers set RunSex and LocationDietCount first). Lines end in CR LF; numbers carry a point.
std::string CalibrationFileText(AppContext& ctx, const std::string& name);
std::string SettingsFileText(AppContext& ctx);
std::string FlockFileText(AppContext& ctx);
// An empty row heading first receives its RowHeadings entry, in the table too, as the writer does.
std::string DietFileText(AppContext& ctx);

// The file texts the readers show: "#0.#0" (two decimals) and "###0.###" (up to three decimals,
// trailing zeros dropped, the point kept: 21 shows as "21.").
std::string TwoDecimalText(double x);
std::string UpToThreeDecimalsText(double x);

}  // namespace ruvezuv
