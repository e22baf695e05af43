// The reader against real Access-made files (Jet 3 and Jet 4), checked against mdbtools' own
// command-line tools, which read the same files by a different route (bound columns, printed text).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "mdb_test_util.h"
#include "platform/mdb/mdb_database.h"

namespace ruvezuv {
namespace {

using test::runCommand;
using test::shellQuote;

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

class RealFiles : public ::testing::Test {
protected:
    void SetUp() override {
        if (test::sampleFiles().empty())
            GTEST_SKIP() << "no real Access files in " << test::samplesDir();
        if (!test::haveCommand("mdb-export") || !test::haveCommand("mdb-tables") ||
            !test::haveCommand("mdb-count"))
            GTEST_SKIP() << "mdbtools' command-line tools are not installed";
    }
    std::string sample(const std::string& name) { return test::samplesDir() + "/" + name; }
    RecordSet table(const std::string& file, const std::string& name) {
        auto db = provider.open(sample(file));
        EXPECT_TRUE(db.ok()) << db.error();
        if (!db)
            return RecordSet({}, 0);
        auto rs = db.value()->openTable(name);
        EXPECT_TRUE(rs.ok()) << rs.error();
        return rs ? rs.value() : RecordSet({}, 0);
    }
    MdbDatabaseProvider provider;
};

// Every table of every file: the table list, the record count, the column names and each value agree
// with mdb-tables, mdb-count and mdb-export. mdb-export quotes texts (and dates, printed here in the
// reader's form), leaves numbers bare, and prints nulls as nothing.
TEST_F(RealFiles, EveryTableAgreesWithMdbtools) {
    for (const std::string& file : test::sampleFiles()) {
        SCOPED_TRACE(file);
        auto db = provider.open(file);
        ASSERT_TRUE(db.ok()) << db.error();
        const auto expectedTables = lines(runCommand("mdb-tables -1 " + shellQuote(file)));
        ASSERT_EQ(db.value()->tableNames(), expectedTables);
        for (const std::string& name : expectedTables) {
            SCOPED_TRACE(name);
            auto rs = db.value()->openTable(name);
            ASSERT_TRUE(rs.ok()) << rs.error();
            const int count =
                std::atoi(runCommand("mdb-count " + shellQuote(file) + " " + shellQuote(name)).c_str());
            EXPECT_EQ(rs->recordCount(), count);
            const auto exported =
                test::parseExportCsv(runCommand("mdb-export -D '%Y-%m-%d %H:%M:%S' -T '%Y-%m-%d %H:%M:%S' " +
                                                shellQuote(file) + " " + shellQuote(name)));
            ASSERT_FALSE(exported.empty());
            auto columns = db.value()->columnNames(name);
            ASSERT_TRUE(columns.ok());
            ASSERT_EQ(columns->size(), exported[0].size());
            EXPECT_EQ(rs->fieldCount(), static_cast<int>(exported[0].size()));
            for (std::size_t c = 0; c < columns->size(); ++c)
                EXPECT_EQ(columns.value()[c], exported[0][c].text);
            ASSERT_EQ(exported.size() - 1, static_cast<std::size_t>(rs->recordCount()));
            for (std::size_t r = 0; r + 1 < exported.size(); ++r) {
                const auto& want = exported[r + 1];
                const auto& got = rs->rows()[r];
                ASSERT_EQ(got.size(), want.size());
                for (std::size_t c = 0; c < want.size(); ++c) {
                    SCOPED_TRACE("row " + std::to_string(r) + " column " + std::to_string(c));
                    if (want[c].quoted) {
                        ASSERT_EQ(got[c].kind, DbValue::Kind::Text);
                        EXPECT_EQ(got[c].text, want[c].text);
                    } else if (want[c].text.empty()) {
                        EXPECT_TRUE(got[c].isNull());
                    } else {
                        ASSERT_EQ(got[c].kind, DbValue::Kind::Number) << want[c].text;
                        // mdb-export prints 16 significant digits, the reader keeps all 17.
                        const double printed = std::strtod(want[c].text.c_str(), nullptr);
                        EXPECT_NEAR(got[c].number, printed, 1e-15 * std::max(1.0, std::fabs(printed)));
                    }
                }
            }
        }
    }
}

// Values known from how the files were made, independent of mdbtools: stored order (the Jet 3 and
// Jet 4 copies hold the same two rows in opposite order), exact doubles, and every numeric kind.
TEST_F(RealFiles, KnownValuesInStoredOrder) {
    struct Case {
        const char* file;
        std::size_t firstRowWithText;  // the row holding "abcdefg"
    };
    for (const Case& k : {Case{"testV1997.mdb", 1}, Case{"testV2000.mdb", 0}}) {
        SCOPED_TRACE(k.file);
        const RecordSet rs = table(k.file, "Table1");
        ASSERT_EQ(rs.recordCount(), 2);
        const auto& row = rs.rows()[k.firstRowWithText];
        ASSERT_EQ(row.size(), 9u);
        EXPECT_EQ(row[0].text, "abcdefg");
        EXPECT_EQ(row[1].text, "hijklmnop");
        EXPECT_EQ(row[2].number, 2.0);          // byte
        EXPECT_EQ(row[3].number, 222.0);        // integer
        EXPECT_EQ(row[4].number, 333333333.0);  // long
        EXPECT_EQ(row[5].number, 444.555);      // double: the nearest double to 444.555, to the bit
        EXPECT_EQ(row[6].text, "1974-09-21 00:00:00");
        EXPECT_EQ(row[7].number, 3.5);  // currency
        EXPECT_EQ(row[8].number, 1.0);  // yes/no
        const auto& other = rs.rows()[1 - k.firstRowWithText];
        EXPECT_EQ(other[0].text, "a");
        EXPECT_EQ(other[8].number, 0.0);
    }
}

TEST_F(RealFiles, NullsAreExactAndDeletedColumnsKeepPositions) {
    // TableIgnoreNulls2 holds ("row1", null, 49) and ("row2", "more", null) in its second and third rows.
    const RecordSet nulls = table("testIndexPropertiesV2000.mdb", "TableIgnoreNulls2");
    ASSERT_GE(nulls.recordCount(), 3);
    EXPECT_EQ(nulls.rows()[1][0].text, "row1");
    EXPECT_TRUE(nulls.rows()[1][1].isNull());
    EXPECT_EQ(nulls.rows()[1][2].number, 49.0);
    EXPECT_EQ(nulls.rows()[2][1].text, "more");
    EXPECT_TRUE(nulls.rows()[2][2].isNull());

    // Columns were deleted between id2 and data: positions count the remaining columns.
    const RecordSet del = table("delColTestV2000.mdb", "Table1");
    ASSERT_EQ(del.recordCount(), 2);
    ASSERT_EQ(del.fieldCount(), 4);
    EXPECT_EQ(del.rows()[0][1].number, 2.0);
    EXPECT_EQ(del.rows()[0][2].text, "foo");
    EXPECT_EQ(del.rows()[1][3].text, "bar2");
}

TEST_F(RealFiles, UnicodeTextComesBackAsUtf8) {
    const RecordSet rs = table("testUnicodeCompV2003.mdb", "Table");
    ASSERT_GE(rs.recordCount(), 5);
    EXPECT_EQ(rs.rows()[1][1].text, "\xC3\xA4\xC3\xA4kk\xC3\xB6si\xC3\xA4");   // ääkkösiä
    EXPECT_EQ(rs.rows()[2][1].text, "\xD0\x9C\xD0\xB8\xD1\x80");               // Мир
    EXPECT_EQ(rs.rows()[4][1].text.substr(0, 6), "\xE6\xBC\xA2\xE5\xAD\x97");  // 漢字
}

TEST_F(RealFiles, TableNamesWithTrailingBlanksAndOtherCase) {
    auto db = provider.open(sample("testV2000.mdb"));
    ASSERT_TRUE(db.ok());
    for (const char* name : {"Table1 ", "Table1  ", "table1", "TABLE1 "}) {
        auto rs = db.value()->openTable(name);
        ASSERT_TRUE(rs.ok()) << name << ": " << rs.error();
        EXPECT_EQ(rs->recordCount(), 2) << name;
    }
    auto missing = db.value()->openTable("Table9");
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find("no table \"Table9\""), std::string::npos) << missing.error();
}

TEST_F(RealFiles, EqualityQueryOnARealFile) {
    auto db = provider.open(sample("testIndexPropertiesV2000.mdb"));
    ASSERT_TRUE(db.ok());
    auto rs = db.value()->query("select * from TableIgnoreNulls2 where data2 =  9087");
    ASSERT_TRUE(rs.ok()) << rs.error();
    ASSERT_EQ(rs->recordCount(), 1);
    EXPECT_EQ(rs->rows()[0][0].text, "row6");
    auto none = db.value()->selectWhereEquals("TableIgnoreNulls2", "data2", 12345);
    ASSERT_TRUE(none.ok());
    EXPECT_EQ(none->recordCount(), 0);
}

// Reading never writes: the file's bytes and modification time are unchanged after every operation.
TEST_F(RealFiles, FilesAreNotModified) {
    const std::string path = sample("testIndexPropertiesV2000.mdb");
    const std::string before = test::readBytes(path);
    const auto mtime = std::filesystem::last_write_time(path);
    auto db = provider.open(path);
    ASSERT_TRUE(db.ok());
    for (const auto& name : db.value()->tableNames())
        ASSERT_TRUE(db.value()->openTable(name).ok());
    EXPECT_EQ(test::readBytes(path), before);
    EXPECT_EQ(std::filesystem::last_write_time(path), mtime);
}

}  // namespace
}  // namespace ruvezuv
