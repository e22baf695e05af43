// The databases shipped in data/: each is exactly what its CSV sources build, and holds what the
// program's readers expect at the column positions they use.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "mdb_test_util.h"
#include "platform/mdb/csv_table.h"
#include "platform/mdb/jet4_writer.h"
#include "platform/mdb/mdb_database.h"
#include "support/test_paths.h"

namespace ruvezuv {
namespace {

struct ManifestEntry {
    std::string database;
    std::vector<std::pair<std::string, std::string>> tables;  // name, CSV path under data/db
};

std::vector<ManifestEntry> readManifest() {
    std::vector<ManifestEntry> entries;
    std::istringstream in(test::readBytes(RUVEZUV_DATA_DIR "/db/manifest.txt"));
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        ManifestEntry e;
        words >> e.database;
        std::string entry;
        while (words >> entry)
            e.tables.emplace_back(entry.substr(0, entry.find('=')), entry.substr(entry.find('=') + 1));
        entries.push_back(std::move(e));
    }
    return entries;
}

std::string dataFile(const std::string& relative) {
    return RUVEZUV_DATA_DIR "/" + relative;
}

TEST(ShippedDatabases, EachIsExactlyWhatItsCsvFilesBuild) {
    const auto manifest = readManifest();
    std::set<std::string> listed;
    for (const auto& e : manifest) {
        SCOPED_TRACE(e.database);
        listed.insert(e.database);
        std::vector<mdb::WriterTable> tables;
        for (const auto& [name, csv] : e.tables) {
            auto t = mdb::parseCsvTable(name, test::readBytes(dataFile("db/" + csv)));
            ASSERT_TRUE(t.ok()) << t.error();
            tables.push_back(std::move(t.value()));
        }
        auto bytes = mdb::buildJet4Database(tables);
        ASSERT_TRUE(bytes.ok()) << bytes.error();
        EXPECT_TRUE(bytes.value() == test::readBytes(dataFile(e.database)))
            << "data/" << e.database << " is out of date: run scripts/build-databases";
    }
    for (const char* expected :
         {"demo/GrowData.mdb", "DataEnzyme.mdb", "demo/DataEnzyme.mdb", "demo/RuvezuvGrowthInterface.mdb"})
        EXPECT_TRUE(listed.count(expected)) << expected;
}

class ShippedContent : public ::testing::Test {
protected:
    RecordSet table(const std::string& database, const std::string& name) {
        auto db = provider.open(dataFile(database));
        EXPECT_TRUE(db.ok()) << db.error();
        if (!db)
            return RecordSet({}, 0);
        auto rs = db.value()->openTable(name);
        EXPECT_TRUE(rs.ok()) << rs.error();
        return rs ? rs.value() : RecordSet({}, 0);
    }
    MdbDatabaseProvider provider;
};

// DietInfo holds the demo diet programmes: Location, diet number, cost, feed weight, day of change and
// the 16 nutrients at positions 1 to 21, in the order of data/demo/demo_diets.csv.
TEST_F(ShippedContent, DietInfoHoldsTheDemoDiets) {
    std::vector<std::vector<std::string>> demo;
    std::istringstream in(test::readBytes(dataFile("demo/demo_diets.csv")));
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> fields;
        std::istringstream cells(line);
        std::string cell;
        while (std::getline(cells, cell, ','))
            fields.push_back(cell);
        demo.push_back(fields);
    }
    ASSERT_FALSE(demo.empty());
    const RecordSet rs = table("demo/GrowData.mdb", "DietInfo");
    ASSERT_EQ(rs.fieldCount(), 22);
    ASSERT_EQ(rs.recordCount(), static_cast<int>(demo.size()));
    for (std::size_t r = 0; r < demo.size(); ++r) {
        SCOPED_TRACE("record " + std::to_string(r));
        const auto& row = rs.rows()[r];
        ASSERT_EQ(demo[r].size(), 22u);  // location, diet, name, cost, weight, day, 16 nutrients
        EXPECT_EQ(row[1].text, demo[r][0]);
        EXPECT_EQ(row[2].number, std::stod(demo[r][1]));
        for (std::size_t c = 3; c <= 21; ++c)
            EXPECT_EQ(row[c].number, std::stod(demo[r][c])) << "column " << c;
    }
    std::set<std::string> locations;
    for (const auto& row : rs.rows())
        locations.insert(row[1].text);
    EXPECT_EQ(locations, (std::set<std::string>{"Riverbend", "Hillcrest", "Northfield"}));
}

TEST_F(ShippedContent, InitialValuesHasTwentyNineColumns) {
    const RecordSet rs = table("demo/GrowData.mdb", "InitialValues");
    EXPECT_EQ(rs.fieldCount(), 29);
    EXPECT_GE(rs.recordCount(), 1);
}

// "Table1": one record per enzyme and ingredient, records of one enzyme together, improvements at
// positions 3 to 18, and every record marked as demonstration data.
TEST_F(ShippedContent, EnzymeTableHoldsMarkedDemonstrationEnzymes) {
    EXPECT_EQ(test::readBytes(dataFile("DataEnzyme.mdb")), test::readBytes(dataFile("demo/DataEnzyme.mdb")));
    const RecordSet rs = table("DataEnzyme.mdb", "Table1");
    ASSERT_GE(rs.fieldCount(), 19);
    std::vector<std::string> order;
    std::map<std::string, std::set<std::string>> ingredients;
    for (const auto& row : rs.rows()) {
        const std::string enzyme = row[1].text;
        if (order.empty() || order.back() != enzyme)
            order.push_back(enzyme);
        ingredients[enzyme].insert(row[2].text);
        EXPECT_NE(enzyme.find("Demo"), std::string::npos) << enzyme;
        EXPECT_NE(row.back().text.find("Demonstration values"), std::string::npos);
        EXPECT_GT(row[3].number, 0.0) << "energy improvement of " << enzyme << " on " << row[2].text;
    }
    EXPECT_EQ(order.size(), ingredients.size()) << "the records of an enzyme must follow each other";
    ASSERT_EQ(order.size(), 3u);
    for (const auto& [enzyme, used] : ingredients) {
        for (const char* needed : {"Wheat", "Corn", "Soybean meal"})
            EXPECT_TRUE(used.count(needed)) << enzyme << " on " << needed;
        EXPECT_GE(used.size(), 4u) << enzyme;
    }
    // Only the phytase frees phosphorus (position 18).
    for (const auto& row : rs.rows()) {
        if (row[1].text.find("Phytase") != std::string::npos)
            EXPECT_GT(row[18].number, 0.0);
        else
            EXPECT_TRUE(row[18].isNull());
    }
}

// The formulation database as the feed-database import reads it: nutrient numbers 1..R each found by
// the import's query with a name of at least 3 characters; diets with number, name and cost at
// positions 3, 4 and 9; nutrient values by diet column and nutrient number.
TEST_F(ShippedContent, FormulationDatabaseReadsAsTheImportExpects) {
    auto db = provider.open(dataFile("demo/RuvezuvGrowthInterface.mdb"));
    ASSERT_TRUE(db.ok()) << db.error();
    auto nutrients = db.value()->openTable("mst_Nutrients");
    ASSERT_TRUE(nutrients.ok());
    const int count = nutrients->recordCount();
    EXPECT_GT(count, 14);
    for (int n = 1; n <= count; ++n) {
        auto one =
            db.value()->query("select * from mst_Nutrients where mst_nut_number =  " + std::to_string(n));
        ASSERT_TRUE(one.ok()) << one.error();
        ASSERT_EQ(one->recordCount(), 1) << n;
        EXPECT_GE(one->rows()[0][1].text.size(), 3u);
        EXPECT_FALSE(one->rows()[0][2].text.empty());
    }
    auto headers = db.value()->openTable("mst_SpecHeader ");
    ASSERT_TRUE(headers.ok()) << headers.error();
    ASSERT_GE(headers->recordCount(), 3);
    ASSERT_LE(headers->recordCount(), 5);
    std::set<double> specNumbers;
    for (const auto& row : headers->rows()) {
        EXPECT_GT(row[3].number, 0.0);
        specNumbers.insert(row[3].number);
        EXPECT_FALSE(row[4].text.empty());
        EXPECT_GT(row[9].number, 0.0);
    }
    auto values = db.value()->openTable("mst_SolNutrientValue ");
    ASSERT_TRUE(values.ok()) << values.error();
    std::map<int, std::set<int>> perDiet;
    for (const auto& row : values->rows()) {
        const int column = static_cast<int>(row[0].number);
        EXPECT_GE(column, 1);
        EXPECT_LE(column, headers->recordCount());
        perDiet[column].insert(static_cast<int>(row[1].number));
        EXPECT_TRUE(specNumbers.count(row[3].number));
    }
    ASSERT_EQ(static_cast<int>(perDiet.size()), headers->recordCount());
    for (const auto& [column, numbers] : perDiet)
        EXPECT_EQ(static_cast<int>(numbers.size()), count) << "diet column " << column;
}

}  // namespace
}  // namespace ruvezuv
