#pragma once
#include <optional>
#include <string>

namespace ruvezuv {

// Checks that a Location file is laid out as its writer lays it out, line by line, before any of it is
// read: each label where the line has one, and that the fields of each line are numbers where numbers
// belong. A file that ends early passes (its missing lines are left empty by the readers); a line out
// of place (deleted, duplicated, shifted) or a field that is no number gives the message naming the
// file and the line. path names the file in the message.
std::optional<std::string> CalibrationFileProblem(const std::string& text, const std::string& path);
std::optional<std::string> SettingsFileProblem(const std::string& text, const std::string& path);
std::optional<std::string> FlockFileProblem(const std::string& text, const std::string& path);
// The diet file names every row: rows 0 to 3 by their fixed names; the nutrient rows as in the first
// diet's block (a feed database may have renamed them). Every block has 18 lines,
// each with a tab, and no line holds a comma (the reader would split it and shift what follows).
std::optional<std::string> DietFileProblem(const std::string& text, const std::string& path);

// The text without a UTF-8 byte-order mark in front (an editor on Windows may put one there).
std::string WithoutByteOrderMark(const std::string& text);

}  // namespace ruvezuv
