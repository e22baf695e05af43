#include "ingredients/csv_line.h"

#include <charconv>
#include <cmath>

namespace ruvezuv {

std::string TrimmedCopy(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::vector<std::string> SplitCsvLine(const std::string& line) {
    std::vector<std::string> cells;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = line.find(',', start);
        if (comma == std::string::npos) {
            cells.push_back(TrimmedCopy(line.substr(start)));
            return cells;
        }
        cells.push_back(TrimmedCopy(line.substr(start, comma - start)));
        start = comma + 1;
    }
}

std::optional<double> CsvCellNumber(const std::string& cell) {
    double v = 0;
    const char* end = cell.data() + cell.size();
    const auto [ptr, ec] = std::from_chars(cell.data(), end, v);
    if (cell.empty() || ec != std::errc() || ptr != end || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::string CsvNumber(double value) {
    char buf[32];
    const auto result = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, result.ptr);
}

}  // namespace ruvezuv
