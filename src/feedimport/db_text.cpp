#include "feedimport/db_text.h"

#include <charconv>
#include <cmath>

#include "numfmt/numfmt.h"

namespace ruvezuv {

std::string FieldText(const DbValue& v) {
    switch (v.kind) {
        case DbValue::Kind::Null:
            return {};
        case DbValue::Kind::Text:
            return v.text;
        case DbValue::Kind::Number:
            break;
    }
    char buf[64];
    if (std::isfinite(v.number) && std::floor(v.number) == v.number && std::fabs(v.number) < 1e15) {
        const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(v.number));
        return ec == std::errc() ? std::string(buf, end) : std::string();
    }
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v.number);
    return ec == std::errc() ? std::string(buf, end) : std::string();
}

double FieldNumber(const DbValue& v) {
    switch (v.kind) {
        case DbValue::Kind::Null:
            return 0;
        case DbValue::Kind::Number:
            return v.number;
        case DbValue::Kind::Text:
            break;
    }
    return ParseNumberOf(v.text);
}

std::string TrimBlanks(const std::string& s) {
    const std::size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos)
        return {};
    const std::size_t e = s.find_last_not_of(' ');
    return s.substr(b, e - b + 1);
}

bool FieldWhole(const DbValue& v, long& whole) {
    if (v.isNull())
        return false;
    if (v.kind == DbValue::Kind::Text && TrimBlanks(v.text).empty())
        return false;
    const double d = FieldNumber(v);
    if (!std::isfinite(d) || std::floor(d) != d || std::fabs(d) > 2.0e9)
        return false;
    whole = static_cast<long>(d);
    return true;
}

}  // namespace ruvezuv
