#include "cli/json_out.h"

#include "ruvezuv_version.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace ruvezuv::cli {
namespace {

// Texts come from files written elsewhere: a byte that is not UTF-8 is printed as U+FFFD instead of
// stopping the print half-way.
std::string textJson(const nlohmann::json& text) {
    return text.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void writeDouble(std::ostringstream& os, double v) {
    if (!std::isfinite(v)) {
        os << "null";  // JSON has no infinity or NaN
        return;
    }
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    std::string s = buf;
    // Keep a double recognisable as one for readers that distinguish integers.
    if (s.find_first_of(".eEn") == std::string::npos) {
        s += ".0";
    }
    os << s;
}

void write(std::ostringstream& os, const nlohmann::json& v, int indent, int depth) {
    const auto newline = [&](int d) {
        if (indent >= 0) {
            os << '\n' << std::string(static_cast<std::size_t>(indent * d), ' ');
        }
    };
    if (v.is_object()) {
        if (v.empty()) {
            os << "{}";
            return;
        }
        os << '{';
        bool first = true;
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (!first)
                os << ',';
            first = false;
            newline(depth + 1);
            os << textJson(nlohmann::json(it.key())) << (indent >= 0 ? ": " : ":");
            write(os, it.value(), indent, depth + 1);
        }
        newline(depth);
        os << '}';
    } else if (v.is_array()) {
        if (v.empty()) {
            os << "[]";
            return;
        }
        // Arrays of plain numbers stay on one line: daily tables would otherwise run to thousands of lines.
        bool flat = true;
        for (const auto& e : v)
            flat = flat && e.is_number();
        os << '[';
        bool first = true;
        for (const auto& e : v) {
            if (!first)
                os << (flat && indent >= 0 ? ", " : ",");
            first = false;
            if (!flat)
                newline(depth + 1);
            write(os, e, indent, depth + 1);
        }
        if (!flat)
            newline(depth);
        os << ']';
    } else if (v.is_number_float()) {
        writeDouble(os, v.get<double>());
    } else {
        os << textJson(v);
    }
}

}  // namespace

std::string dumpJson(const nlohmann::json& value, int indent) {
    std::ostringstream os;
    if (value.is_object() && !value.contains("version")) {
        nlohmann::json named = value;
        named["version"] = kVersion;
        write(os, named, indent, 0);
    } else {
        write(os, value, indent, 0);
    }
    return os.str();
}

std::string dumpJsonElement(const nlohmann::json& value, int indent, int depth) {
    std::ostringstream os;
    write(os, value, indent, depth);
    return os.str();
}

}  // namespace ruvezuv::cli
