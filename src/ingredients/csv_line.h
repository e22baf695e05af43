#pragma once
#include <optional>
#include <string>
#include <vector>

namespace ruvezuv {

// The small CSV dialect of the ingredient and specification files: cells split at every comma (no
// quoting: names may not hold a comma) and trimmed of blanks; lines are split by SplitLines.
std::vector<std::string> SplitCsvLine(const std::string& line);
std::string TrimmedCopy(const std::string& text);

// The whole cell as a finite number with a point (locale-independent), or no value.
std::optional<double> CsvCellNumber(const std::string& cell);

// The shortest text that reads back as the same double ("0.85", "3350", "1e-05").
std::string CsvNumber(double value);

}  // namespace ruvezuv
