#include "platform/mdb/csv_table.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/text_lines.h"

namespace ruvezuv::mdb {
namespace {

struct Field {
    std::string text;
    bool quoted = false;
};

// Splits one record; false when a quoted field is not closed on that line or text follows a quote.
bool splitLine(const std::string& line, std::vector<Field>& fields) {
    fields.clear();
    std::size_t i = 0;
    for (;;) {
        Field f;
        if (i < line.size() && line[i] == '"') {
            f.quoted = true;
            ++i;
            for (;;) {
                if (i >= line.size())
                    return false;
                if (line[i] == '"') {
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        f.text += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                f.text += line[i++];
            }
            if (i < line.size() && line[i] != ',')
                return false;
        } else {
            const std::size_t comma = line.find(',', i);
            f.text = line.substr(i, comma == std::string::npos ? std::string::npos : comma - i);
            i = comma == std::string::npos ? line.size() : comma;
        }
        fields.push_back(std::move(f));
        if (i >= line.size())
            return true;
        ++i;  // the comma
        if (i == line.size()) {
            fields.push_back({});
            return true;
        }
    }
}

std::optional<ColumnType> typeNamed(std::string name) {
    for (char& c : name)
        c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    if (name == "text")
        return ColumnType::Text;
    if (name == "long")
        return ColumnType::Long;
    if (name == "double")
        return ColumnType::Double;
    return std::nullopt;
}

std::optional<double> parseNumber(const std::string& s, ColumnType type) {
    double d = 0;
    const char* b = s.data();
    const char* e = b + s.size();
    if (b != e && *b == '+')
        ++b;
    const auto [end, ec] = std::from_chars(b, e, d);
    if (b == e || ec != std::errc() || end != e || !std::isfinite(d))
        return std::nullopt;
    if (type == ColumnType::Long && (std::floor(d) != d || d < -2147483648.0 || d > 2147483647.0))
        return std::nullopt;
    return d;
}

}  // namespace

Result<WriterTable> parseCsvTable(const std::string& tableName, const std::string& csv) {
    using R = Result<WriterTable>;
    WriterTable t;
    t.name = tableName;
    const auto lines = SplitLines(csv);
    std::vector<Field> fields;
    std::size_t first = 0;
    while (first < lines.size() && lines[first].empty())
        ++first;
    if (first == lines.size())
        return R::failure("the CSV text of table \"" + tableName + "\" has no header line");
    if (!splitLine(lines[first], fields))
        return R::failure("table \"" + tableName + "\": the header line is not valid CSV");
    for (const Field& f : fields) {
        const std::size_t colon = f.text.rfind(':');
        const auto type = colon == std::string::npos ? std::nullopt : typeNamed(f.text.substr(colon + 1));
        if (!type)
            return R::failure("table \"" + tableName + "\": header field \"" + f.text +
                              "\" is not NAME:text, NAME:long or NAME:double");
        t.columns.push_back({f.text.substr(0, colon), *type});
    }
    for (std::size_t n = first + 1; n < lines.size(); ++n) {
        if (lines[n].empty())
            continue;
        const std::string where = "table \"" + tableName + "\", line " + std::to_string(n + 1);
        if (!splitLine(lines[n], fields))
            return R::failure(where + " is not valid CSV");
        if (fields.size() != t.columns.size())
            return R::failure(where + " has " + std::to_string(fields.size()) + " fields, the header " +
                              std::to_string(t.columns.size()));
        std::vector<DbValue> row;
        for (std::size_t c = 0; c < fields.size(); ++c) {
            const Field& f = fields[c];
            const ColumnType type = t.columns[c].type;
            if (type == ColumnType::Text) {
                row.push_back(f.text.empty() && !f.quoted ? DbValue::null() : DbValue::str(f.text));
                continue;
            }
            if (f.text.empty() && !f.quoted) {
                row.push_back(DbValue::null());
                continue;
            }
            const auto d = parseNumber(f.text, type);
            if (!d)
                return R::failure(where + ", column \"" + t.columns[c].name + "\": \"" + f.text +
                                  "\" is not a " + (type == ColumnType::Long ? "long integer" : "number"));
            row.push_back(DbValue::num(*d));
        }
        t.rows.push_back(std::move(row));
    }
    return t;
}

}  // namespace ruvezuv::mdb
