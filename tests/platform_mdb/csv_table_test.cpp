#include "platform/mdb/csv_table.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ruvezuv {
namespace {

using mdb::ColumnType;

TEST(CsvTable, HeaderTypesNullsQuotesAndLineEnds) {
    const std::string csv =
        "Name:text,Diet:LONG,Energy:double\r\n"
        "\"Riverbend, north\",1,3000.5\r\n"
        ",,\r\n"
        "\"\",-2,1e-3\r\n"
        "\r\n"
        "\"Say \"\"hi\"\"\",+7,\n"
        "plain,0,-0";
    auto t = mdb::parseCsvTable("DietInfo", csv);
    ASSERT_TRUE(t.ok()) << t.error();
    EXPECT_EQ(t->name, "DietInfo");
    ASSERT_EQ(t->columns.size(), 3u);
    EXPECT_EQ(t->columns[0].name, "Name");
    EXPECT_EQ(t->columns[0].type, ColumnType::Text);
    EXPECT_EQ(t->columns[1].type, ColumnType::Long);
    EXPECT_EQ(t->columns[2].type, ColumnType::Double);
    ASSERT_EQ(t->rows.size(), 5u);
    EXPECT_EQ(t->rows[0][0].text, "Riverbend, north");
    EXPECT_EQ(t->rows[0][1].number, 1.0);
    EXPECT_EQ(t->rows[0][2].number, 3000.5);
    for (const auto& v : t->rows[1])
        EXPECT_TRUE(v.isNull());
    EXPECT_EQ(t->rows[2][0].kind, DbValue::Kind::Text);  // "" is the empty text, not a null
    EXPECT_EQ(t->rows[2][0].text, "");
    EXPECT_EQ(t->rows[2][2].number, 0.001);
    EXPECT_EQ(t->rows[3][0].text, "Say \"hi\"");
    EXPECT_EQ(t->rows[3][1].number, 7.0);
    EXPECT_TRUE(t->rows[3][2].isNull());
    EXPECT_EQ(t->rows[4][0].text, "plain");
    EXPECT_TRUE(std::signbit(t->rows[4][2].number));
}

TEST(CsvTable, ErrorsNameTheLineAndField) {
    struct Case {
        const char* csv;
        const char* message;
    };
    const Case cases[] = {
        {"", "no header line"},
        {"Name,Diet:long\n", "is not NAME:text"},
        {"Name:string\n", "is not NAME:text"},
        {"a:long\n1.5\n", "line 2, column \"a\": \"1.5\" is not a long integer"},
        {"a:long\n3000000000\n", "is not a long integer"},
        {"a:double\n1,5\n", "line 2 has 2 fields, the header 1"},
        {"a:double\nabc\n", "\"abc\" is not a number"},
        {"a:double\n1,2\n", "has 2 fields"},
        {"a:text\n\"open\n", "line 2 is not valid CSV"},
        {"a:text,b:text\n\"x\"y,z\n", "line 2 is not valid CSV"},
        {"a:double\ninf\n", "is not a number"},
    };
    for (const Case& c : cases) {
        auto t = mdb::parseCsvTable("T", c.csv);
        ASSERT_FALSE(t.ok()) << c.csv;
        EXPECT_NE(t.error().find(c.message), std::string::npos) << c.csv << " -> " << t.error();
    }
}

}  // namespace
}  // namespace ruvezuv
