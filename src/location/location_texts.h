#pragma once
#include <string>

#include "location/location.h"

namespace ruvezuv {

// The bytes of the four Location files. Lines end in CR LF; numbers carry a point; texts typed into
// the window pass through CommaToPoint.
std::string CalibrationFileText(const Location& location);
std::string SettingsFileText(const Location& location);
std::string FlockFileText(const Location& location);
// An empty row heading is written as the row's name (DietRowName).
std::string DietFileText(const Location& location);

// NAME.dtx: one line per kept row, its label, then a tab before each diet's text.
std::string DietExtrasFileText(const Location& location);

// The names of the diet-table rows 0..19, as the window heads them.
const std::string& DietRowName(int row);

// The file texts the readers show: "#0.#0" (two decimals) and "###0.###" (up to three decimals,
// trailing zeros dropped, the point kept: 21 shows as "21.").
std::string TwoDecimalText(double x);
std::string UpToThreeDecimalsText(double x);

}  // namespace ruvezuv
