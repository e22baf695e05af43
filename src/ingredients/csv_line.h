#pragma once
#include <optional>
#include <string>
#include <vector>

namespace ruvezuv {

// The small CSV dialect of the ingredient and specification files: cells split at every comma (no
// quoting: names may not hold a comma) and trimmed of blanks.
std::vector<std::string> SplitCsvLine(const std::string& line);

// The lines of an ingredient or specification file as any editor may have saved it: a UTF-8
// byte-order mark at the start is dropped and CR LF, LF and a lone CR all end a line.
std::vector<std::string> SplitCsvFileLines(const std::string& text);
std::string TrimmedCopy(const std::string& text);

// The whole cell as a finite number with a point (locale-independent), or no value.
std::optional<double> CsvCellNumber(const std::string& cell);

// The shortest text that reads back as the same double ("0.85", "3350", "1e-05").
std::string CsvNumber(double value);

// A number for a message: whole numbers up to 1e15 without an exponent ("1000000000"), others as
// CsvNumber.
std::string MessageNumber(double value);

}  // namespace ruvezuv
