#include "ingredients/csv_line.h"

#include <charconv>
#include <cmath>
#include <string_view>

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

std::vector<std::string> SplitCsvFileLines(const std::string& text) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    std::size_t start =
        std::string_view(text).substr(0, kByteOrderMark.size()) == kByteOrderMark ? kByteOrderMark.size() : 0;
    std::vector<std::string> lines;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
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

std::string MessageNumber(double value) {
    constexpr double kLargestPlain = 1e15;
    if (std::fabs(value) <= kLargestPlain && value == std::trunc(value))
        return std::to_string(static_cast<long long>(value));
    return CsvNumber(value);
}

}  // namespace ruvezuv
