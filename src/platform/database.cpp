#include "platform/database.h"

#include <charconv>
#include <regex>

namespace ruvezuv {

const DbValue& RecordSet::field(int position) const {
    static const DbValue kNull;
    if (eof() || position < 0)
        return kNull;
    const auto& row = rows_[static_cast<std::size_t>(pos_)];
    return static_cast<std::size_t>(position) < row.size() ? row[static_cast<std::size_t>(position)] : kNull;
}

Result<RecordSet> Database::query(const std::string& text) {
    static const std::regex form(R"(^\s*select\s+\*\s+from\s+(\S+)\s+where\s+(\S+)\s*=\s*(\S+)\s*$)",
                                 std::regex::icase);
    std::smatch m;
    double value = 0;
    if (std::regex_match(text, m, form)) {
        const std::string number = m[3].str();
        const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
        if (ec == std::errc() && end == number.data() + number.size())
            return selectWhereEquals(m[1].str(), m[2].str(), value);
    }
    return Result<RecordSet>::failure(
        "Only queries of the form \"select * from T where C = n\" are supported: " + text);
}

}  // namespace ruvezuv
