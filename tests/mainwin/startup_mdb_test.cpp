/*
 * Runs StartUp and a diet re-read against a real Access file, so the path from stored columns to
 * model and grid is tested without the fake databases. A DietInfo table is built in memory, turned
 * into Jet 4 bytes and written to the data folder before StartUp, which reads it once into the
 * state. RereadDietsClicked then works from that table.
 */
#include <gtest/gtest.h>

#include "mainwin/startup.h"
#include "mdb_window_fixture.h"
#include "platform/mdb/jet4_writer.h"

namespace ruvezuv {
namespace {

using mdb::ColumnType;
using mdb::WriterTable;

// A DietInfo table as shipped: an id, the Location, the diet number, cost, feed weight, day of change
// and the 16 nutrients.
WriterTable dietInfo() {
    WriterTable t{"DietInfo",
                  {{"ID", ColumnType::Long},
                   {"Location", ColumnType::Text},
                   {"Diet", ColumnType::Long},
                   {"Cost", ColumnType::Double},
                   {"FeedWt", ColumnType::Double},
                   {"ChangeDay", ColumnType::Double}},
                  {}};
    // Six fixed columns and 16 nutrients make 22, and every record must fill them in this order.
    for (int n = 1; n <= 16; ++n)
        t.columns.push_back({"N" + std::to_string(n), ColumnType::Double});
    auto record = [](int id, const char* loc, int diet, double cost, double wt, double day, double energy) {
        std::vector<DbValue> row{DbValue::num(id), DbValue::str(loc), DbValue::num(diet),  DbValue::num(cost),
                                 DbValue::num(wt), DbValue::num(day), DbValue::num(energy)};
        // The energy is nutrient 1. The others encode position and diet: nutrient 16 of diet 2 is
        // 1.6 + 2 = 3.6.
        for (int n = 2; n <= 16; ++n)
            row.push_back(DbValue::num(0.1 * n + diet));
        return row;
    };
    t.rows.push_back(record(1, "Farm", 1, 251.5, 0.75, 12, 3025));
    t.rows.push_back(record(2, "Farm", 2, 243.25, 1.6, 24.5, 3110));
    t.rows.back()[3] = DbValue::null();  // no cost: read as 0
    return t;
}

// GrowData.mdb written as a real Jet 4 file without an InitialValues table, read through libmdb.
TEST(StartUpWithAccessFile, ReadsDietInfoAndReportsTheMissingTable) {
    test::MdbMainWindowHarness h;
    Result<std::string> bytes = mdb::buildJet4Database({dietInfo()});
    ASSERT_TRUE(bytes.ok()) << bytes.error();
    h.dir.write("GrowData.mdb", *bytes);
    AppContext& ctx = h.ctx;

    StartUp(ctx);
    ASSERT_EQ(h.dialogs.messages.size(), 1u);
    EXPECT_NE(h.dialogs.messages[0].find("InitialValues"), std::string::npos) << h.dialogs.messages[0];
    ASSERT_EQ(h.state().DietInfoTable.size(), 2u);
    EXPECT_EQ(h.state().DietInfoTable[1][1], "Farm");

    h.form().locationChoice.text = "Farm";
    h.form().dietCountChoice.select(2);  // "   2"
    // A leftover cost that the null, read as 0, has to overwrite.
    h.model.DietCost[2] = 99;
    RereadDietsClicked(ctx);
    EXPECT_EQ(h.model.DietCost[1], 251.5);
    EXPECT_EQ(h.model.DietCost[2], 0);
    EXPECT_EQ(h.model.DietFeedWeight[2], 1.6);
    EXPECT_EQ(h.state().InputChangeDay[2], 24.5);
    EXPECT_EQ(h.model.DietNutrients[1][1], 3025);
    EXPECT_EQ(h.model.DietNutrients[2][16], 0.1 * 16 + 2);
    EXPECT_EQ(h.grid().text(1, 2), " 24.5");
    EXPECT_EQ(h.grid().text(2, 1), " 251.5");
}

}  // namespace
}  // namespace ruvezuv
