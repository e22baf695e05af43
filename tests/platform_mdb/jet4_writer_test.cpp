// The Jet 4 writer: what it writes must read back exactly, through this program's reader and through
// mdbtools' own tools, and the same tables must always give the same bytes.
#include "platform/mdb/jet4_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "mdb_test_util.h"
#include "platform/mdb/mdb_database.h"
#include "support/temp_dir.h"

namespace ruvezuv {
namespace {

using mdb::ColumnType;
using mdb::WriterTable;

std::uint64_t bitsOf(double d) {
    std::uint64_t b = 0;
    std::memcpy(&b, &d, 8);
    return b;
}

// Values chosen to break a careless writer: every sign, the extremes of both types, a subnormal, -0,
// texts that do and do not fit one byte per character, the empty text and the longest text.
WriterTable mixedTable(int rows) {
    WriterTable t{"Mixed",
                  {{"Id", ColumnType::Long},
                   {"Name", ColumnType::Text},
                   {"Value", ColumnType::Double},
                   {"Note", ColumnType::Text},
                   {"Count", ColumnType::Long}},
                  {}};
    const double specials[] = {
        0.1,       -0.0,  5e-324, std::numeric_limits<double>::max(), -std::numeric_limits<double>::min(),
        1.0 / 3.0, 3000.0};
    const std::string texts[] = {"Wheat",
                                 "",
                                 "Soybean meal 48 %",
                                 "Gr\xC3\xBC"
                                 "nmehl \xC3\xA9t\xC3\xA9",
                                 "\xD0\x9C\xD0\xB8\xD1\x80 \xE2\x9C\x93 \xE5\x90\x8D",
                                 std::string(255, 'w'),
                                 "Quote \" and, comma"};
    std::mt19937_64 rng(7);
    for (int i = 0; i < rows; ++i) {
        std::vector<DbValue> row;
        row.push_back(i % 11 == 5 ? DbValue::null() : DbValue::num(i - rows / 2));
        row.push_back(i % 7 == 3
                          ? DbValue::null()
                          : DbValue::str(texts[i % 7] + (i % 2 && i % 7 != 5 ? std::to_string(i) : "")));
        if (i < 7) {
            row.push_back(DbValue::num(specials[i]));
        } else {
            std::uint64_t bits = rng();
            double d = 0;
            std::memcpy(&d, &bits, 8);
            row.push_back(std::isfinite(d) ? DbValue::num(d) : DbValue::null());
        }
        row.push_back(i % 5 == 0   ? DbValue::str("")
                      : i % 5 == 1 ? DbValue::null()
                                   : DbValue::str(texts[(i + 3) % 7]));
        row.push_back(DbValue::num(i % 3 == 0 ? 2147483647.0 : i % 3 == 1 ? -2147483648.0 : 0.0));
        t.rows.push_back(std::move(row));
    }
    return t;
}

void expectSameValue(const DbValue& got, const DbValue& want) {
    ASSERT_EQ(got.kind, want.kind);
    if (want.kind == DbValue::Kind::Number) {
        EXPECT_EQ(bitsOf(got.number), bitsOf(want.number)) << want.number;
    } else if (want.kind == DbValue::Kind::Text) {
        EXPECT_EQ(got.text, want.text);
    }
}

class Jet4Writer : public ::testing::Test {
protected:
    test::TempDir dir;
    std::string path = dir.file("written.mdb").string();
};

// 1500 rows span many data pages: every value comes back bit for bit, in the order written.
TEST_F(Jet4Writer, ReadsBackExactlyAcrossManyPages) {
    const WriterTable mixed = mixedTable(1500);
    const WriterTable small{"Small",
                            {{"a", ColumnType::Long}, {"b", ColumnType::Double}},
                            {{DbValue::num(1), DbValue::num(1.5)}, {DbValue::num(2), DbValue::null()}}};
    const WriterTable empty{"Empty", {{"only", ColumnType::Text}}, {}};
    test::writeDatabase(path, {mixed, small, empty});
    ASSERT_GT(std::filesystem::file_size(path), 20u * 4096u);

    MdbDatabaseProvider provider;
    auto db = provider.open(path);
    ASSERT_TRUE(db.ok()) << db.error();
    EXPECT_EQ(db.value()->tableNames(), (std::vector<std::string>{"Mixed", "Small", "Empty"}));
    for (const WriterTable* t : {&mixed, &small, &empty}) {
        SCOPED_TRACE(t->name);
        auto rs = db.value()->openTable(t->name);
        ASSERT_TRUE(rs.ok()) << rs.error();
        ASSERT_EQ(rs->recordCount(), static_cast<int>(t->rows.size()));
        ASSERT_EQ(rs->fieldCount(), static_cast<int>(t->columns.size()));
        auto names = db.value()->columnNames(t->name);
        ASSERT_TRUE(names.ok());
        for (std::size_t c = 0; c < t->columns.size(); ++c)
            EXPECT_EQ(names.value()[c], t->columns[c].name);
        for (std::size_t r = 0; r < t->rows.size(); ++r) {
            for (std::size_t c = 0; c < t->columns.size(); ++c) {
                SCOPED_TRACE("row " + std::to_string(r) + " column " + std::to_string(c));
                expectSameValue(rs->rows()[r][c], t->rows[r][c]);
            }
        }
    }
}

// mdbtools' command-line tools see the same tables, counts, types and texts.
TEST_F(Jet4Writer, MdbtoolsReadsTheFile) {
    if (!test::haveCommand("mdb-export"))
        GTEST_SKIP() << "mdbtools' command-line tools are not installed";
    const WriterTable mixed = mixedTable(700);
    test::writeDatabase(path, {mixed, {"Second Table", {{"x", ColumnType::Double}}, {{DbValue::num(2.5)}}}});
    const std::string q = test::shellQuote(path);
    EXPECT_EQ(test::runCommand("mdb-ver " + q), "JET4\n");
    EXPECT_EQ(test::runCommand("mdb-tables -1 " + q), "Mixed\nSecond Table\n");
    EXPECT_EQ(test::runCommand("mdb-count " + q + " Mixed"), "700\n");
    const std::string schema = test::runCommand("mdb-schema " + q + " 2>/dev/null");
    EXPECT_NE(schema.find("[Id]\t\t\tLong Integer"), std::string::npos) << schema;
    EXPECT_NE(schema.find("[Value]\t\t\tDouble"), std::string::npos) << schema;
    EXPECT_NE(schema.find("[Name]\t\t\tText (255)"), std::string::npos) << schema;
    const auto rows = test::parseExportCsv(test::runCommand("mdb-export " + q + " Mixed"));
    ASSERT_EQ(rows.size(), 701u);
    for (std::size_t r = 0; r < mixed.rows.size(); ++r) {
        for (std::size_t c : {std::size_t{0}, std::size_t{1}, std::size_t{3}, std::size_t{4}}) {
            const DbValue& v = mixed.rows[r][c];
            const test::CsvField& f = rows[r + 1][c];
            if (v.kind == DbValue::Kind::Text)
                EXPECT_EQ(f.text, v.text) << r;
            else if (v.isNull())
                EXPECT_EQ(f.text, "") << r;
            else
                EXPECT_EQ(f.text, std::to_string(static_cast<long>(v.number))) << r;
        }
    }
    EXPECT_EQ(test::runCommand("mdb-export " + q + " 'Second Table'"), "x\n2.5\n");
}

TEST_F(Jet4Writer, SameTablesGiveTheSameBytes) {
    const auto a = mdb::buildJet4Database({mixedTable(300)});
    const auto b = mdb::buildJet4Database({mixedTable(300)});
    ASSERT_TRUE(a.ok() && b.ok());
    EXPECT_EQ(a.value(), b.value());
    EXPECT_EQ(a.value().size() % 4096, 0u);
    WriterTable changed = mixedTable(300);
    changed.rows[299][0] = DbValue::num(1);
    EXPECT_NE(mdb::buildJet4Database({changed}).value(), a.value());
}

TEST_F(Jet4Writer, RefusesWhatItCannotStore) {
    auto one = [](ColumnType type, DbValue v) {
        return std::vector<WriterTable>{{"T", {{"c", type}}, {{std::move(v)}}}};
    };
    struct Case {
        const char* what;
        std::vector<WriterTable> tables;
        const char* message;
    };
    const Case cases[] = {
        {"text too long", one(ColumnType::Text, DbValue::str(std::string(256, 'x'))), "longer than 255"},
        {"long not whole", one(ColumnType::Long, DbValue::num(2.5)), "not a whole number"},
        {"long too big", one(ColumnType::Long, DbValue::num(2147483648.0)), "long-integer range"},
        {"text in number", one(ColumnType::Double, DbValue::str("1.5")), "not a number"},
        {"number in text", one(ColumnType::Text, DbValue::num(1)), "not a text"},
        {"bad UTF-8", one(ColumnType::Text, DbValue::str("\xC3")), "not a text"},
        {"outside the basic plane", one(ColumnType::Text, DbValue::str("\xF0\x9F\x90\x94")), "not a text"},
        {"no tables", {}, "no tables"},
        {"duplicate table",
         {{"T", {{"c", ColumnType::Long}}, {}}, {"t", {{"c", ColumnType::Long}}, {}}},
         "twice"},
        {"duplicate column", {{"T", {{"c", ColumnType::Long}, {"C", ColumnType::Text}}, {}}}, "twice"},
        {"no columns", {{"T", {}, {}}}, "1 to 255 columns"},
        {"trailing blank", {{"T ", {{"c", ColumnType::Long}}, {}}}, "trailing blanks"},
        {"system name", {{"MSysThing", {{"c", ColumnType::Long}}, {}}}, "reserved"},
        {"too many values",
         {{"T", {{"c", ColumnType::Long}}, {{DbValue::num(1), DbValue::num(2)}}}},
         "more values"},
    };
    for (const Case& c : cases) {
        auto r = mdb::buildJet4Database(c.tables);
        ASSERT_FALSE(r.ok()) << c.what;
        EXPECT_NE(r.error().find(c.message), std::string::npos) << c.what << ": " << r.error();
    }
    // A row shorter than the table is completed with nulls, not refused.
    WriterTable shortRow{"T", {{"a", ColumnType::Long}, {"b", ColumnType::Text}}, {{DbValue::num(4)}}};
    test::writeDatabase(path, {shortRow});
    MdbDatabaseProvider provider;
    auto rs = provider.open(path).value()->openTable("T");
    ASSERT_TRUE(rs.ok());
    EXPECT_EQ(rs->rows()[0][0].number, 4.0);
    EXPECT_TRUE(rs->rows()[0][1].isNull());
}

// The feed-database import asks for one nutrient at a time with "where mst_nut_number =  n".
TEST_F(Jet4Writer, EqualityQueryPicksRowsInStoredOrder) {
    WriterTable t{
        "mst_Nutrients", {{"mst_nut_number", ColumnType::Long}, {"mst_nut_name", ColumnType::Text}}, {}};
    for (int n : {5, 3, 7, 3, 9})
        t.rows.push_back(
            {DbValue::num(n), DbValue::str("N" + std::to_string(n) + "-" + std::to_string(t.rows.size()))});
    test::writeDatabase(path, {t});
    MdbDatabaseProvider provider;
    auto db = provider.open(path);
    ASSERT_TRUE(db.ok());
    auto three = db.value()->query("select * from mst_Nutrients where mst_nut_number =  3");
    ASSERT_TRUE(three.ok()) << three.error();
    ASSERT_EQ(three->recordCount(), 2);
    EXPECT_EQ(three->rows()[0][1].text, "N3-1");
    EXPECT_EQ(three->rows()[1][1].text, "N3-3");
    auto upper = db.value()->query("SELECT * FROM mst_Nutrients WHERE MST_NUT_NUMBER=9");
    ASSERT_TRUE(upper.ok()) << upper.error();
    EXPECT_EQ(upper->recordCount(), 1);
    auto none = db.value()->query("select * from mst_Nutrients where mst_nut_number =  4");
    ASSERT_TRUE(none.ok());
    EXPECT_EQ(none->recordCount(), 0);
    EXPECT_TRUE(none->eof());
}

}  // namespace
}  // namespace ruvezuv
