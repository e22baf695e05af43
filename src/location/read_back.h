#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace ruvezuv {

// Why the files of a save would not read back as they are written, or no value when they do: each
// Location file of the set (by its extension) is read from the bytes about to be written, by the reader
// that will read it, and must be accepted and give back every line that was written (a line end or
// control character inside a text would split or shift it). A calibration file is read with the
// companions of the set beside it, as the Location will be opened. A save refuses to replace the old
// files when this names a problem.
std::optional<std::string> ReadBackProblem(const std::vector<FileWrite>& set);

// text with every control character (line ends, tabs and the like) replaced by a blank: what a text
// typed or imported may carry into a one-line field of a Location file.
std::string OneLineText(std::string text);

// Whether text holds a control character that OneLineText replaces.
bool HoldsControlCharacter(const std::string& text);

}  // namespace ruvezuv
