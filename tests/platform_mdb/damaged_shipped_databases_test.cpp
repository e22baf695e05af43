// Copies of the shipped databases with one page zeroed or one table's page list cut off: each table
// that lost rows is refused with the rows read against the rows its definition states, never read short.
#include <gtest/gtest.h>

#include "mdb_test_util.h"
#include "platform/mdb/mdb_database.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace ruvezuv {
namespace {

constexpr std::size_t kPage = 4096;  // the shipped databases are Jet 4

using Isolation = MdbDatabaseProvider::Isolation;

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

int rowsOf(const std::string& path, const std::string& table) {
    MdbDatabaseProvider provider(Isolation::InProcess);
    auto db = provider.open(path);
    EXPECT_TRUE(db.ok()) << db.error();
    auto rs = db ? db.value()->openTable(table) : Result<RecordSet>::failure("not opened");
    EXPECT_TRUE(rs.ok()) << rs.error();
    return rs ? rs->recordCount() : -1;
}

// Each data page of the shipped files holds one table's rows: zeroing it loses all of them.
TEST(DamagedShippedDatabases, AZeroedDataPageIsRefusedWithTheRowCount) {
    const struct {
        const char* database;
        std::size_t page;
        const char* table;
    } cases[] = {
        {"DataEnzyme.mdb", 6, "Table1"},
        {"demo/GrowData.mdb", 6, "InitialValues"},
        {"demo/GrowData.mdb", 8, "DietInfo"},
        {"demo/RuvezuvGrowthInterface.mdb", 6, "mst_Nutrients"},
        {"demo/RuvezuvGrowthInterface.mdb", 8, "mst_SpecHeader"},
        {"demo/RuvezuvGrowthInterface.mdb", 10, "mst_SolNutrientValue"},
    };
    test::TempDir dir;
    for (const auto& c : cases) {
        const std::string original = std::string(RUVEZUV_DATA_DIR) + "/" + c.database;
        const int stated = rowsOf(original, c.table);
        ASSERT_GT(stated, 0) << c.database << " " << c.table;
        std::string bytes = test::readBytes(original);
        ASSERT_GE(bytes.size(), (c.page + 1) * kPage);
        bytes.replace(c.page * kPage, kPage, kPage, '\0');
        const std::string path = dir.file("damaged.mdb").string();
        test::writeBytes(path, bytes);
        for (Isolation isolation : {Isolation::ChildProcess, Isolation::InProcess}) {
            SCOPED_TRACE(std::string(c.database) + " page " + std::to_string(c.page) +
                         (isolation == Isolation::InProcess ? " in process" : " in the reader"));
            MdbDatabaseProvider provider(isolation);
            auto db = provider.open(path);
            ASSERT_TRUE(db.ok()) << db.error();
            auto rs = db.value()->openTable(c.table);
            ASSERT_FALSE(rs.ok()) << rs->recordCount() << " rows";
            EXPECT_TRUE(contains(rs.error(), std::string("table \"") + c.table + "\": rows 0 of " +
                                                 std::to_string(stated) + " could be read"))
                << rs.error();
            EXPECT_TRUE(contains(rs.error(), path)) << rs.error();
        }
    }
}

// A table definition whose usage-map pointer (offset 55 of a Jet 4 definition page) names a row that
// does not exist has no list of pages; libmdb would crash reading its rows, so it is refused first.
TEST(DamagedShippedDatabases, ATableWithoutItsPageListIsRefusedBeforeItsRowsAreRead) {
    const std::string original = std::string(RUVEZUV_DATA_DIR) + "/demo/GrowData.mdb";
    std::string bytes = test::readBytes(original);
    const std::size_t definition = 7;  // DietInfo's definition page
    ASSERT_EQ(bytes[definition * kPage], '\2');
    const char pointer[4] = {'\xee', '\0', '\0', '\0'};  // row 0xee of page 0
    bytes.replace(definition * kPage + 55, 4, pointer, 4);
    test::TempDir dir;
    const std::string path = dir.file("nomap.mdb").string();
    test::writeBytes(path, bytes);
    for (Isolation isolation : {Isolation::InProcess, Isolation::ChildProcess}) {
        MdbDatabaseProvider provider(isolation);
        auto db = provider.open(path);
        ASSERT_TRUE(db.ok()) << db.error();
        auto rs = db.value()->openTable("DietInfo");
        ASSERT_FALSE(rs.ok());
        EXPECT_TRUE(contains(rs.error(), "the list of pages of table \"DietInfo\" is missing")) << rs.error();
        EXPECT_TRUE(db.value()->openTable("InitialValues").ok());  // the other tables still read
    }
}

}  // namespace
}  // namespace ruvezuv
