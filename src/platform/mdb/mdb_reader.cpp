#include "platform/mdb/mdb_reader.h"

// mdbtools.h includes glib inside extern "C", which C++ rejects unless glib was seen first.
#include <glib.h>
#include <mdbtools.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

namespace ruvezuv::mdb {
namespace {

constexpr std::size_t kJet3PageSize = 2048;
constexpr std::size_t kJet4PageSize = 4096;

struct HandleCloser {
    void operator()(MdbHandle* h) const { mdb_close(h); }
};
struct TableFreer {
    void operator()(MdbTableDef* t) const { mdb_free_tabledef(t); }
};
using Handle = std::unique_ptr<MdbHandle, HandleCloser>;
using Table = std::unique_ptr<MdbTableDef, TableFreer>;

std::string damaged(const std::string& path, const std::string& why) {
    return "The database " + path + " is damaged: " + why + ".";
}

Result<Handle> openHandle(const std::string& path) {
    if (std::string problem = checkJetFile(path); !problem.empty())
        return Result<Handle>::failure(problem);
    // MDB_NOFLAGS opens the file read-only: a user's database is never modified.
    Handle h(mdb_open(path.c_str(), MDB_NOFLAGS));
    if (!h)
        return Result<Handle>::failure("The database " + path + " could not be opened.");
    // Dates come back as text in one fixed form, whatever the user's locale.
    mdb_set_date_fmt(h.get(), "%Y-%m-%d %H:%M:%S");
    mdb_set_shortdate_fmt(h.get(), "%Y-%m-%d");
    if (!mdb_read_catalog(h.get(), MDB_TABLE))
        return Result<Handle>::failure(damaged(path, "its list of tables cannot be read"));
    return h;
}

std::string trimTrailingBlanks(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.pop_back();
    return s;
}

std::vector<MdbCatalogEntry*> tableEntries(MdbHandle* h) {
    std::vector<MdbCatalogEntry*> entries;
    const unsigned count = h->catalog ? h->catalog->len : 0;
    for (unsigned i = 0; i < count; ++i) {
        auto* e = static_cast<MdbCatalogEntry*>(g_ptr_array_index(h->catalog, i));
        if (e && e->object_type == MDB_TABLE)
            entries.push_back(e);
    }
    return entries;
}

MdbCatalogEntry* findTable(MdbHandle* h, const std::string& wanted) {
    const auto entries = tableEntries(h);
    for (auto* e : entries) {
        if (wanted == e->object_name)
            return e;
    }
    for (auto* e : entries) {
        if (g_ascii_strcasecmp(wanted.c_str(), e->object_name) == 0)
            return e;
    }
    return nullptr;
}

std::string hexText(const unsigned char* p, std::size_t n) {
    static const char* digits = "0123456789ABCDEF";
    std::string s = "0x";
    for (std::size_t i = 0; i < n; ++i) {
        s += digits[p[i] >> 4];
        s += digits[p[i] & 15];
    }
    return s;
}

DbValue textOf(char* s) {
    DbValue v = DbValue::str(s ? s : "");
    g_free(s);
    return v;
}

// A decimal (NUMERIC) column: libmdb gives its digits as text, read here without the user's locale.
DbValue numericValue(MdbHandle* h, const MdbField& f, const MdbColumn* col) {
    char* s = mdb_numeric_to_string(h, f.start, col->col_scale, col->col_prec);
    double d = 0;
    const char* end = s ? s + std::strlen(s) : nullptr;
    const bool parsed = s && std::from_chars(s, end, d).ec == std::errc();
    DbValue v = parsed ? DbValue::num(d) : DbValue::str(s ? s : "");
    g_free(s);
    return v;
}

DbValue fieldValue(MdbHandle* h, const MdbField& f, const MdbColumn* col) {
    const auto* p = static_cast<const unsigned char*>(f.value);
    // A yes/no column keeps its value in the null mask: "null" there means No.
    if (col->col_type == MDB_BOOL)
        return DbValue::num(f.is_null ? 0 : 1);
    if (f.is_null)
        return DbValue::null();
    auto fits = [&](int n) { return p != nullptr && f.siz >= n; };
    switch (col->col_type) {
        case MDB_BYTE:
            return fits(1) ? DbValue::num(p[0]) : DbValue::null();
        case MDB_INT:
            return fits(2) ? DbValue::num(static_cast<std::int16_t>(mdb_get_int16(f.value, 0)))
                           : DbValue::null();
        case MDB_LONGINT:
            return fits(4) ? DbValue::num(static_cast<std::int32_t>(mdb_get_int32(f.value, 0)))
                           : DbValue::null();
        case MDB_FLOAT:
            return fits(4) ? DbValue::num(mdb_get_single(f.value, 0)) : DbValue::null();
        case MDB_DOUBLE:
            return fits(8) ? DbValue::num(mdb_get_double(f.value, 0)) : DbValue::null();
        case MDB_MONEY: {
            if (!fits(8))
                return DbValue::null();
            std::int64_t units = 0;
            std::memcpy(&units, p, 8);  // little-endian like the file
            return DbValue::num(static_cast<double>(units) / 10000.0);
        }
        case MDB_NUMERIC:
            return numericValue(h, f, col);
        case MDB_BINARY:
            return DbValue::str(hexText(p, f.siz > 0 ? static_cast<std::size_t>(f.siz) : 0));
        case MDB_OLE:
            // Pictures and documents: nothing the program reads; shown as a marker, not as bytes.
            return DbValue::str("(OLE object)");
        default:
            // Text, memo, date and replication id: libmdb's text form (UTF-8, dates as set above).
            return textOf(mdb_col_to_string(h, h->pg_buf, f.start, col->col_type, f.siz));
    }
}

std::uint64_t fileSize(const std::string& path) {
    std::error_code ec;
    const auto n = std::filesystem::file_size(path, ec);
    return ec ? 0 : n;
}

// The first bytes of one page of the file, or none when the page is not in the file.
std::optional<std::string> pageHead(std::ifstream& file, std::uint64_t page, std::uint64_t pageSize,
                                    std::size_t bytes) {
    std::string head(bytes, '\0');
    file.clear();
    file.seekg(static_cast<std::streamoff>(page * pageSize));
    if (!file || !file.read(head.data(), static_cast<std::streamsize>(bytes)))
        return std::nullopt;
    return head;
}

std::uint32_t le32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void addSetBits(const unsigned char* bits, std::size_t bytes, std::uint64_t firstPage,
                std::vector<std::uint64_t>& pages) {
    for (std::size_t i = 0; i < bytes * 8; ++i) {
        if ((bits[i / 8] >> (i % 8)) & 1U)
            pages.push_back(firstPage + i);
    }
}

// The data pages a table's usage map lists, read here rather than by libmdb, which reads past a short
// map and exits on a map page outside the file. No value when the map is missing or not a usage map.
// Type 0 holds the first page number and a bitmap; type 1 holds the numbers of bitmap pages, each
// covering (page size - 4) * 8 pages.
std::optional<std::vector<std::uint64_t>> usageMapPages(const MdbTableDef* t, std::ifstream& file,
                                                        std::uint64_t pageSize, std::uint64_t pageCount) {
    const auto* map = t->usage_map;
    const std::size_t size = t->map_sz;
    if (map == nullptr || size < 5)
        return std::nullopt;
    std::vector<std::uint64_t> pages;
    if (map[0] == 0) {
        addSetBits(map + 5, size - 5, le32(map + 1), pages);
        return pages;
    }
    if (map[0] != 1)
        return std::nullopt;
    const std::uint64_t perMapPage = (pageSize - 4) * 8;
    for (std::size_t i = 0; i < (size - 1) / 4; ++i) {
        const std::uint32_t mapPage = le32(map + 1 + 4 * i);
        if (mapPage == 0)
            continue;
        if (mapPage >= pageCount)
            return std::nullopt;
        const auto bitmap = pageHead(file, mapPage, pageSize, static_cast<std::size_t>(pageSize));
        if (!bitmap || (*bitmap)[0] != 0x05)
            return std::nullopt;
        addSetBits(reinterpret_cast<const unsigned char*>(bitmap->data()) + 4,
                   static_cast<std::size_t>(pageSize - 4), i * perMapPage, pages);
    }
    return pages;
}

// What the usage map says about a table's pages: a reason to refuse the table before libmdb reads it
// (the map is missing or names pages past the end of the file, which libmdb takes as empty), or a page
// that is not a data page of this table (libmdb skips it, so its rows are lost).
struct PageCheck {
    std::string refusal;
    std::string foreignPage;
};

PageCheck checkDataPages(MdbHandle* h, const MdbCatalogEntry* entry, const MdbTableDef* t,
                         const std::string& path) {
    const std::uint64_t pageSize = h->fmt->pg_size > 0 ? static_cast<std::uint64_t>(h->fmt->pg_size) : 1;
    const std::uint64_t pageCount = fileSize(path) / pageSize;
    const std::string table = "table \"" + std::string(entry->object_name) + "\"";
    std::ifstream file(path, std::ios::binary);
    const auto pages = usageMapPages(t, file, pageSize, pageCount);
    if (!pages)
        return {damaged(path, "the list of pages of " + table + " is missing"), {}};
    PageCheck check;
    for (const std::uint64_t page : *pages) {
        if (page >= pageCount)
            return {damaged(path, "pages of " + table + " are missing"), {}};
        // A data page is type 1 and names its table's definition page at offset 4.
        const auto head = pageHead(file, page, pageSize, 8);
        const auto* bytes = head ? reinterpret_cast<const unsigned char*>(head->data()) : nullptr;
        if (check.foreignPage.empty() &&
            (bytes == nullptr || bytes[0] != 0x01 || le32(bytes + 4) != entry->table_pg))
            check.foreignPage = "page " + std::to_string(page) + " is not one of its data pages";
    }
    return check;
}

}  // namespace

std::string checkJetFile(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return "The database file " + path + " does not exist.";
    if (!std::filesystem::is_regular_file(path, ec))
        return path + " is not a file.";
    std::ifstream in(path, std::ios::binary);
    char head[21] = {};
    if (!in || !in.read(head, sizeof head))
        return path + " is not an Access database (it is too short).";
    const bool jet = std::memcmp(head + 4, "Standard Jet DB", 16) == 0 ||
                     std::memcmp(head + 4, "Standard ACE DB", 16) == 0;
    if (head[0] != 0 || head[1] != 1 || !jet)
        return path + " is not an Access database.";
    const std::size_t pageSize = head[20] == 0 ? kJet3PageSize : kJet4PageSize;
    const std::uint64_t size = fileSize(path);
    if (size < 3 * pageSize || size % pageSize != 0)
        return damaged(path, "its length is not a whole number of pages (a truncated copy?)");
    return {};
}

Result<std::vector<std::string>> readTableNames(const std::string& path) {
    auto h = openHandle(path);
    if (!h)
        return Result<std::vector<std::string>>::failure(h.error());
    std::vector<std::string> names;
    for (auto* e : tableEntries(h->get())) {
        if (mdb_is_user_table(e))
            names.emplace_back(e->object_name);
    }
    return names;
}

Result<TableData> readTable(const std::string& path, const std::string& name) {
    using R = Result<TableData>;
    auto opened = openHandle(path);
    if (!opened)
        return R::failure(opened.error());
    MdbHandle* h = opened->get();
    MdbCatalogEntry* entry = findTable(h, trimTrailingBlanks(name));
    if (!entry)
        return R::failure("The database " + path + " has no table \"" + trimTrailingBlanks(name) + "\".");
    Table t(mdb_read_table(entry));
    if (!t)
        return R::failure(damaged(
            path, "the definition of table \"" + std::string(entry->object_name) + "\" cannot be read"));
    if (!mdb_read_columns(t.get()) || t->columns == nullptr || t->columns->len != t->num_cols)
        return R::failure(
            damaged(path, "the columns of table \"" + std::string(entry->object_name) + "\" cannot be read"));
    const PageCheck pages = checkDataPages(h, entry, t.get(), path);
    if (!pages.refusal.empty())
        return R::failure(pages.refusal);

    TableData data;
    std::vector<const MdbColumn*> cols;
    for (unsigned i = 0; i < t->num_cols; ++i) {
        cols.push_back(static_cast<const MdbColumn*>(g_ptr_array_index(t->columns, i)));
        data.columns.emplace_back(cols.back()->name);
    }
    // Room for every column a row can hold (deleted columns included), whatever the definition claims.
    std::vector<MdbField> fields(256 + t->num_cols);
    mdb_rewind_table(t.get());
    // A page holds at most a few hundred rows; far more rows than the file has bytes means a loop.
    const std::uint64_t rowLimit = fileSize(path) / 4 + 16;
    while (mdb_fetch_row(t.get())) {
        if (data.rows.size() > rowLimit)
            return R::failure(damaged(path, "table \"" + std::string(entry->object_name) + "\" never ends"));
        int start = 0;
        size_t len = 0;
        if (mdb_find_row(h, static_cast<int>(t->cur_row) - 1, &start, &len) != 0)
            return R::failure(
                damaged(path, "a row of table \"" + std::string(entry->object_name) + "\" cannot be found"));
        if (!mdb_crack_row(t.get(), start & 0x1fff, len, fields.data()))
            return R::failure(
                damaged(path, "a row of table \"" + std::string(entry->object_name) + "\" cannot be read"));
        std::vector<DbValue> row;
        row.reserve(cols.size());
        for (std::size_t i = 0; i < cols.size(); ++i)
            row.push_back(fieldValue(h, fields[i], cols[i]));
        data.rows.push_back(std::move(row));
    }
    // The definition states how many rows the table holds; fewer, or a page that is not the table's,
    // means rows were lost.
    if (data.rows.size() < t->num_rows || !pages.foreignPage.empty())
        return R::failure(damaged(
            path, "table \"" + std::string(entry->object_name) + "\": rows " +
                      std::to_string(data.rows.size()) + " of " + std::to_string(t->num_rows) +
                      " could be read" + (pages.foreignPage.empty() ? "" : " (" + pages.foreignPage + ")")));
    return data;
}

}  // namespace ruvezuv::mdb
