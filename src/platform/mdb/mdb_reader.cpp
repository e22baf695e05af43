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

// libmdb treats a page past the end of the file as empty and goes on, so a truncated file would lose
// rows without a word: every page that the table's usage map names must exist.
bool usagePagesExist(MdbHandle* h, MdbTableDef* t, std::uint64_t pageCount) {
    if (!t->usage_map || t->map_sz == 0)
        return true;
    guint32 pg = 0;
    for (int guard = 0; guard < 1 << 22; ++guard) {
        const gint32 next = mdb_map_find_next(h, t->usage_map, static_cast<unsigned>(t->map_sz), pg);
        if (next <= 0)
            return true;
        if (static_cast<std::uint64_t>(next) >= pageCount)
            return false;
        pg = static_cast<guint32>(next);
    }
    return false;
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
    const std::uint64_t pageSize = h->fmt->pg_size > 0 ? static_cast<std::uint64_t>(h->fmt->pg_size) : 1;
    if (!usagePagesExist(h, t.get(), fileSize(path) / pageSize))
        return R::failure(
            damaged(path, "pages of table \"" + std::string(entry->object_name) + "\" are missing"));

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
    return data;
}

}  // namespace ruvezuv::mdb
