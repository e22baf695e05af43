#include "platform/mdb/jet4_writer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>

namespace ruvezuv::mdb {
namespace {

constexpr std::size_t kPage = 4096;
constexpr std::size_t kDataPageHeader = 14;
constexpr std::size_t kColumnEntry = 25;
constexpr std::size_t kTextChars = 255;
constexpr std::size_t kMaxName = 64;

// Jet column type codes.
constexpr std::uint8_t kTypeInt = 0x03;
constexpr std::uint8_t kTypeLong = 0x04;
constexpr std::uint8_t kTypeDouble = 0x07;
constexpr std::uint8_t kTypeText = 0x0A;
constexpr std::uint8_t kTypeOle = 0x0B;

using Bytes = std::vector<std::uint8_t>;

void put16(Bytes& b, std::size_t at, std::uint32_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void put32(Bytes& b, std::size_t at, std::uint32_t v) {
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}
void append16(Bytes& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}

// The column as stored: its Jet type, size and place in the fixed or variable part of a row.
struct Layout {
    std::uint8_t type = 0;
    bool fixed = false;
    std::uint16_t size = 0;
    std::uint16_t number = 0;
    std::uint16_t varNumber = 0;
    std::uint16_t fixedOffset = 0;
};

struct Shape {
    std::vector<Layout> columns;
    std::uint16_t fixedBytes = 0;
    std::uint16_t varCount = 0;
};

Shape shapeOf(const std::vector<std::uint8_t>& types) {
    Shape s;
    for (std::size_t i = 0; i < types.size(); ++i) {
        Layout l;
        l.type = types[i];
        l.number = static_cast<std::uint16_t>(i);
        l.fixed = types[i] == kTypeLong || types[i] == kTypeDouble || types[i] == kTypeInt;
        if (l.fixed) {
            l.size = types[i] == kTypeDouble ? 8 : types[i] == kTypeLong ? 4 : 2;
            l.fixedOffset = s.fixedBytes;
            s.fixedBytes = static_cast<std::uint16_t>(s.fixedBytes + l.size);
        } else {
            l.size = types[i] == kTypeText ? 2 * kTextChars : 0;
            l.varNumber = s.varCount++;
        }
        s.columns.push_back(l);
    }
    return s;
}

// UTF-8 to UTF-16 code units; false for malformed text or characters outside the basic plane.
bool toUtf16(const std::string& s, std::vector<std::uint16_t>& out) {
    out.clear();
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::uint32_t cp = 0;
        std::size_t n = 0;
        if (c < 0x80) {
            cp = c;
            n = 1;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            n = 2;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            n = 3;
        } else {
            return false;
        }
        if (i + n > s.size())
            return false;
        for (std::size_t k = 1; k < n; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        const bool overlong = (n == 2 && cp < 0x80) || (n == 3 && cp < 0x800);
        if (overlong || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        out.push_back(static_cast<std::uint16_t>(cp));
        i += n;
    }
    return true;
}

// Jet 4 keeps a text whose characters all fit in one byte as "compressed Unicode": FF FE, then one
// byte per character. A NUL character cannot be compressed (it would end the run).
Bytes encodeText(const std::vector<std::uint16_t>& units) {
    Bytes b;
    bool compressible = !units.empty();
    for (auto u : units)
        compressible = compressible && u > 0 && u < 256;
    if (compressible) {
        b = {0xFF, 0xFE};
        for (auto u : units)
            b.push_back(static_cast<std::uint8_t>(u));
    } else {
        for (auto u : units)
            append16(b, u);
    }
    return b;
}

// One row in the Jet 4 layout: column count, fixed part, variable data, end-of-data offset, the
// variable offsets last to first, the variable count, and the null mask (bit set = has a value).
Bytes packRow(const Shape& shape, const std::vector<const Bytes*>& varData, const Bytes& fixedPart,
              const std::vector<bool>& present) {
    Bytes row;
    append16(row, static_cast<std::uint32_t>(shape.columns.size()));
    row.insert(row.end(), fixedPart.begin(), fixedPart.end());
    Bytes mask((shape.columns.size() + 7) / 8, 0);
    for (std::size_t i = 0; i < present.size(); ++i) {
        if (present[i])
            mask[i / 8] = static_cast<std::uint8_t>(mask[i / 8] | (1u << (i % 8)));
    }
    if (shape.varCount > 0) {
        std::vector<std::uint32_t> offsets;
        for (const Bytes* d : varData) {
            offsets.push_back(static_cast<std::uint32_t>(row.size()));
            if (d)
                row.insert(row.end(), d->begin(), d->end());
        }
        const auto endOfData = static_cast<std::uint32_t>(row.size());
        append16(row, endOfData);
        for (auto it = offsets.rbegin(); it != offsets.rend(); ++it)
            append16(row, *it);
        append16(row, shape.varCount);
    }
    row.insert(row.end(), mask.begin(), mask.end());
    return row;
}

std::string describeRow(const std::string& table, std::size_t row) {
    return "table \"" + table + "\", row " + std::to_string(row + 1);
}

Result<Bytes> packValues(const WriterTable& t, const Shape& shape, std::size_t r) {
    const auto& values = t.rows[r];
    if (values.size() > shape.columns.size())
        return Result<Bytes>::failure(describeRow(t.name, r) + " has more values than the table has columns");
    Bytes fixedPart(shape.fixedBytes, 0);
    std::vector<Bytes> texts(shape.columns.size());
    std::vector<const Bytes*> varData;
    std::vector<bool> present(shape.columns.size(), false);
    for (std::size_t c = 0; c < shape.columns.size(); ++c) {
        const Layout& l = shape.columns[c];
        const DbValue v = c < values.size() ? values[c] : DbValue::null();
        const std::string where = describeRow(t.name, r) + ", column \"" + t.columns[c].name + "\"";
        present[c] = !v.isNull();
        if (l.type == kTypeText) {
            std::vector<std::uint16_t> units;
            if (!v.isNull() && (v.kind != DbValue::Kind::Text || !toUtf16(v.text, units)))
                return Result<Bytes>::failure(where + ": not a text of the basic Unicode plane");
            if (units.size() > kTextChars)
                return Result<Bytes>::failure(where + ": longer than 255 characters");
            texts[c] = encodeText(units);
            varData.push_back(v.isNull() ? nullptr : &texts[c]);
            continue;
        }
        if (v.isNull())
            continue;
        if (v.kind != DbValue::Kind::Number)
            return Result<Bytes>::failure(where + ": not a number");
        if (l.type == kTypeDouble) {
            std::uint64_t bits = 0;
            std::memcpy(&bits, &v.number, 8);
            put32(fixedPart, l.fixedOffset, static_cast<std::uint32_t>(bits));
            put32(fixedPart, l.fixedOffset + 4u, static_cast<std::uint32_t>(bits >> 32));
        } else {
            if (!(v.number >= -2147483648.0 && v.number <= 2147483647.0) || std::floor(v.number) != v.number)
                return Result<Bytes>::failure(where + ": not a whole number in the long-integer range");
            put32(fixedPart, l.fixedOffset, static_cast<std::uint32_t>(static_cast<std::int32_t>(v.number)));
        }
    }
    Bytes row = packRow(shape, varData, fixedPart, present);
    if (row.size() + 2 > kPage - kDataPageHeader)
        return Result<Bytes>::failure(describeRow(t.name, r) + " does not fit on one page");
    return row;
}

// Data pages: rows from the end of the page downwards, their offsets from byte 14, in row order.
std::vector<Bytes> dataPages(const std::vector<Bytes>& rows, std::uint32_t owner) {
    std::vector<Bytes> pages;
    std::size_t next = 0;
    do {
        Bytes p(kPage, 0);
        p[0] = 0x01;
        p[1] = 0x01;
        put32(p, 4, owner);
        std::size_t end = kPage;
        std::uint32_t count = 0;
        while (next < rows.size()) {
            const Bytes& r = rows[next];
            const std::size_t offsetsEnd = kDataPageHeader + 2 * (count + 1);
            if (end < r.size() || end - r.size() < offsetsEnd) {
                if (count == 0)
                    return {};  // a row larger than a page: the callers refuse it
                break;
            }
            end -= r.size();
            std::memcpy(p.data() + end, r.data(), r.size());
            put16(p, kDataPageHeader + 2 * count, static_cast<std::uint32_t>(end));
            ++count;
            ++next;
        }
        put16(p, 12, count);
        put16(p, 2, static_cast<std::uint32_t>(end - (kDataPageHeader + 2 * count)));
        pages.push_back(std::move(p));
    } while (next < rows.size());
    return pages;
}

// A usage map row of type 0: the first page, then one bit per page from there.
Bytes usageMap(std::uint32_t firstPage, std::size_t pageCount) {
    Bytes m(5 + std::max<std::size_t>(1, (pageCount + 7) / 8), 0);
    put32(m, 1, firstPage);
    for (std::size_t i = 0; i < pageCount; ++i)
        m[5 + i / 8] = static_cast<std::uint8_t>(m[5 + i / 8] | (1u << (i % 8)));
    return m;
}

Result<Bytes> tableDefinition(const std::vector<std::string>& names, const Shape& shape,
                              std::uint32_t rowCount, std::uint32_t usedMap, std::uint32_t freeMap,
                              bool system) {
    Bytes p(kPage, 0);
    p[0] = 0x02;
    p[1] = 0x01;
    put32(p, 16, rowCount);
    p[40] = system ? 0x53 : 0x4E;
    put16(p, 41, static_cast<std::uint32_t>(shape.columns.size()));
    put16(p, 43, shape.varCount);
    put16(p, 45, static_cast<std::uint32_t>(shape.columns.size()));
    put32(p, 55, usedMap);
    put32(p, 59, freeMap);
    std::size_t pos = 63;
    for (const Layout& l : shape.columns) {
        p[pos] = l.type;
        put16(p, pos + 5, l.number);
        put16(p, pos + 7, l.varNumber);
        put16(p, pos + 9, l.number);
        if (l.type == kTypeText) {
            put16(p, pos + 11, 0x409);  // general sort order
            p[pos + 16] = 0x01;         // may hold compressed Unicode
        }
        p[pos + 15] = l.fixed ? 0x03 : 0x02;
        put16(p, pos + 21, l.fixedOffset);
        put16(p, pos + 23, l.size);
        pos += kColumnEntry;
    }
    for (const std::string& name : names) {
        std::vector<std::uint16_t> units;
        toUtf16(name, units);
        if (pos + 2 + 2 * units.size() + 2 > kPage)
            return Result<Bytes>::failure("the column names do not fit on one page");
        put16(p, pos, static_cast<std::uint32_t>(2 * units.size()));
        pos += 2;
        for (auto u : units) {
            put16(p, pos, u);
            pos += 2;
        }
    }
    put16(p, pos, 0xFFFF);
    pos += 2;
    put32(p, 8, static_cast<std::uint32_t>(pos - 8));
    put16(p, 2, static_cast<std::uint32_t>(kPage - pos - 8));
    return p;
}

void rc4(const std::array<std::uint8_t, 4>& key, std::uint8_t* data, std::size_t n) {
    std::array<std::uint8_t, 256> s{};
    for (int i = 0; i < 256; ++i)
        s[i] = static_cast<std::uint8_t>(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[i] + key[i % 4]) & 255;
        std::swap(s[i], s[j]);
    }
    for (std::size_t k = 0, i = 0, j = 0; k < n; ++k) {
        i = (i + 1) & 255;
        j = (j + s[i]) & 255;
        std::swap(s[i], s[j]);
        data[k] ^= s[(s[i] + s[j]) & 255];
    }
}

// Page 0: the Jet 4 signature and the scrambled header block with code page 1252 and database key 0,
// which leaves every other page unencrypted.
Bytes headerPage() {
    Bytes p(kPage, 0);
    p[1] = 0x01;
    std::memcpy(p.data() + 4, "Standard Jet DB", 16);
    p[0x14] = 0x01;
    Bytes plain(128, 0);
    put16(plain, 0x3C - 0x18, 1252);
    put16(plain, 0x6E - 0x18, 1033);
    rc4({0xC7, 0xDA, 0x39, 0x6B}, plain.data(), plain.size());
    std::memcpy(p.data() + 0x18, plain.data(), plain.size());
    return p;
}

std::string checkNames(const std::vector<WriterTable>& tables) {
    std::set<std::string> seen;
    auto upper = [](std::string s) {
        for (char& c : s)
            c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        return s;
    };
    auto valid = [](const std::string& n) {
        std::vector<std::uint16_t> units;
        return !n.empty() && toUtf16(n, units) && units.size() <= kMaxName && n.back() != ' ' &&
               n.front() != ' ';
    };
    if (tables.empty())
        return "no tables to write";
    for (const auto& t : tables) {
        if (!valid(t.name))
            return "table name \"" + t.name + "\" is empty, too long, or has leading or trailing blanks";
        if (upper(t.name).rfind("MSYS", 0) == 0 || !seen.insert(upper(t.name)).second)
            return "table name \"" + t.name + "\" is reserved or given twice";
        if (t.columns.empty() || t.columns.size() > 255)
            return "table \"" + t.name + "\" needs 1 to 255 columns";
        std::set<std::string> cols;
        for (const auto& c : t.columns) {
            if (!valid(c.name) || !cols.insert(upper(c.name)).second)
                return "table \"" + t.name + "\": column name \"" + c.name + "\" is invalid or given twice";
        }
    }
    return {};
}

std::uint8_t jetType(ColumnType t) {
    switch (t) {
        case ColumnType::Long:
            return kTypeLong;
        case ColumnType::Double:
            return kTypeDouble;
        case ColumnType::Text:
            break;
    }
    return kTypeText;
}

// Everything needed to place one table (or the catalog) in the file.
struct Planned {
    std::vector<std::string> columnNames;
    Shape shape;
    std::vector<Bytes> rows;
    bool system = false;
    std::uint32_t tdefPage = 0;
    std::uint32_t firstDataPage = 0;
    std::vector<Bytes> pages;
};

}  // namespace

Result<std::string> buildJet4Database(const std::vector<WriterTable>& tables) {
    using R = Result<std::string>;
    if (std::string problem = checkNames(tables); !problem.empty())
        return R::failure(problem);

    // Page plan: 0 header, 1 global map, 2 catalog definition, 3 usage maps, then catalog data
    // pages, then per table its definition page followed by its data pages.
    std::vector<Planned> user(tables.size());
    for (std::size_t i = 0; i < tables.size(); ++i) {
        std::vector<std::uint8_t> types;
        for (const auto& c : tables[i].columns) {
            types.push_back(jetType(c.type));
            user[i].columnNames.push_back(c.name);
        }
        user[i].shape = shapeOf(types);
        for (std::size_t r = 0; r < tables[i].rows.size(); ++r) {
            auto row = packValues(tables[i], user[i].shape, r);
            if (!row)
                return R::failure(row.error());
            user[i].rows.push_back(std::move(row.value()));
        }
        user[i].pages = dataPages(user[i].rows, 0);
    }

    Planned catalog;
    catalog.system = true;
    catalog.columnNames = {"Id", "ParentId", "Name", "Type", "Flags", "LvProp"};
    catalog.shape = shapeOf({kTypeLong, kTypeLong, kTypeText, kTypeInt, kTypeLong, kTypeOle});
    catalog.tdefPage = 2;
    const std::uint32_t mapPage = 3;
    // The catalog's rows name the definition pages, so count its pages first with provisional ids.
    auto catalogRow = [&](std::uint32_t id, const std::string& name, std::uint32_t flags) {
        std::vector<std::uint16_t> units;
        toUtf16(name, units);
        Bytes text = encodeText(units);
        Bytes fixedPart(catalog.shape.fixedBytes, 0);
        put32(fixedPart, catalog.shape.columns[0].fixedOffset, id);
        put32(fixedPart, catalog.shape.columns[1].fixedOffset, 0x0F000001u);  // parent: the Tables container
        put16(fixedPart, catalog.shape.columns[3].fixedOffset, 1);            // a table
        put32(fixedPart, catalog.shape.columns[4].fixedOffset, flags);
        return packRow(catalog.shape, {&text, nullptr}, fixedPart, {true, true, true, true, true, false});
    };
    auto buildCatalogRows = [&] {
        catalog.rows = {catalogRow(catalog.tdefPage, "MSysObjects", 0x80000002u)};
        for (std::size_t i = 0; i < tables.size(); ++i)
            catalog.rows.push_back(catalogRow(user[i].tdefPage, tables[i].name, 0));
    };
    buildCatalogRows();
    catalog.pages = dataPages(catalog.rows, catalog.tdefPage);
    std::uint32_t next = mapPage + 1;
    catalog.firstDataPage = next;
    next += static_cast<std::uint32_t>(catalog.pages.size());
    for (auto& u : user) {
        u.tdefPage = next;
        u.firstDataPage = next + 1;
        next += 1 + static_cast<std::uint32_t>(u.pages.size());
        u.pages = dataPages(u.rows, u.tdefPage);
    }
    // The real ids have the same width as the provisional ones, so the catalog keeps its page count.
    buildCatalogRows();
    catalog.pages = dataPages(catalog.rows, catalog.tdefPage);
    const std::uint32_t pageCount = next;

    std::vector<Bytes> mapRows;
    auto addMaps = [&](const Planned& t) {
        const auto row = static_cast<std::uint32_t>(mapRows.size());
        mapRows.push_back(usageMap(t.firstDataPage, t.pages.size()));
        mapRows.push_back(usageMap(t.firstDataPage, t.pages.size()));
        return row;
    };
    std::vector<Bytes> file(pageCount);
    auto placeDefinition = [&](const Planned& t) -> std::string {
        const std::uint32_t row = addMaps(t);
        auto def = tableDefinition(t.columnNames, t.shape, static_cast<std::uint32_t>(t.rows.size()),
                                   (mapPage << 8) | row, (mapPage << 8) | (row + 1), t.system);
        if (!def)
            return def.error();
        file[t.tdefPage] = std::move(def.value());
        for (std::size_t k = 0; k < t.pages.size(); ++k)
            file[t.firstDataPage + k] = t.pages[k];
        return {};
    };
    if (std::string problem = placeDefinition(catalog); !problem.empty())
        return R::failure(problem);
    for (std::size_t i = 0; i < user.size(); ++i) {
        if (std::string problem = placeDefinition(user[i]); !problem.empty())
            return R::failure("table \"" + tables[i].name + "\": " + problem);
    }
    auto maps = dataPages(mapRows, catalog.tdefPage);
    if (maps.size() != 1 || catalog.pages.empty())
        return R::failure("too many tables for one usage-map page");
    file[mapPage] = std::move(maps.front());
    // The global map is not consulted by readers; it marks as many pages as one row can hold.
    file[1] = dataPages({usageMap(0, std::min<std::size_t>(pageCount, 8 * 4000))}, 0).front();
    file[0] = headerPage();

    std::string out;
    out.reserve(pageCount * kPage);
    for (const Bytes& p : file)
        out.append(reinterpret_cast<const char*>(p.data()), p.size());
    return out;
}

}  // namespace ruvezuv::mdb
