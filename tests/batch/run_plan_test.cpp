#include <gtest/gtest.h>

#include "batch/run_plan.h"

namespace ruvezuv {
namespace {

TEST(ReadRunPlan, ReadsColumnsByTheirHeaderInAnyOrderAndNumbersLinesAsInTheFile) {
    const auto plan = ReadRunPlan(
        "\xEF\xBB\xBFweight,Location,units,set,sex\r\n"
        "2.5,Riverbend,kg,\"3:1=0,5; 17:2=0.9\",Males\r\n"
        "\n"
        ",\"Hill, crest\",,,\n");
    ASSERT_TRUE(plan.ok()) << plan.error();
    ASSERT_EQ(plan.value().size(), 2u);
    const PlanLine& first = plan.value()[0];
    EXPECT_EQ(first.line, 2);
    EXPECT_EQ(first.location, "Riverbend");
    EXPECT_EQ(first.changes.weight, "2.5");
    EXPECT_EQ(first.changes.sex, "Males");
    ASSERT_EQ(first.changes.cells.size(), 2u);
    EXPECT_EQ(first.changes.cells[0].row, 3);
    EXPECT_EQ(first.changes.cells[0].diet, 1);
    EXPECT_EQ(first.changes.cells[0].text, "0,5");
    EXPECT_EQ(first.changes.cells[1].row, 17);
    EXPECT_EQ(first.changes.cells[1].diet, 2);
    EXPECT_TRUE(first.error.empty());
    const PlanLine& second = plan.value()[1];
    EXPECT_EQ(second.line, 4);
    EXPECT_EQ(second.location, "Hill, crest");
    EXPECT_TRUE(second.changes.sex.empty());
    EXPECT_TRUE(second.changes.cells.empty());
}

TEST(ReadRunPlan, RefusesAHeaderWithoutLocationOrWithAColumnTwice) {
    EXPECT_FALSE(ReadRunPlan("").ok());
    EXPECT_NE(ReadRunPlan("sex,weight\nMales,2\n").error().find("\"location\""), std::string::npos);
    EXPECT_NE(ReadRunPlan("location,sex,Sex\nA,,\n").error().find("twice"), std::string::npos);
}

struct BadLine {
    const char* line;
    const char* error;
};

class BadPlanLine : public testing::TestWithParam<BadLine> {};

TEST_P(BadPlanLine, KeepsItsErrorAndLeavesTheOtherLinesAlone) {
    const auto plan = ReadRunPlan(std::string("location,sex,weight,set\n") + GetParam().line + "\nA,,,\n");
    ASSERT_TRUE(plan.ok());
    ASSERT_EQ(plan.value().size(), 2u);
    EXPECT_EQ(plan.value()[0].error, GetParam().error);
    EXPECT_TRUE(plan.value()[1].error.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Lines, BadPlanLine,
    testing::Values(BadLine{",,,", "Line 2: no location"},
                    BadLine{"A,Boys,,", "Line 2: sex \"Boys\" is not Mixed, Males or Females"},
                    BadLine{"A,,2.5kg,", "Line 2: weight \"2.5kg\" is not a number"},
                    BadLine{"A,,,3=0.5", "Line 2: set \"3=0.5\" is not ROW:DIET=value"},
                    BadLine{"A,,,0:1=0.5", "Line 2: set \"0:1=0.5\": row 0 is not 1 to 19"},
                    BadLine{"A,,,20:1=0.5", "Line 2: set \"20:1=0.5\": row 20 is not 1 to 19"},
                    BadLine{"A,,,3:6=0.5", "Line 2: set \"3:6=0.5\": diet 6 is not 1 to 5"},
                    BadLine{"A,,,3:1=abc", "Line 2: set \"3:1=abc\": \"abc\" is not a number"},
                    BadLine{"A,,,3:1=1e999", "Line 2: set \"3:1=1e999\": \"1e999\" is not a number"},
                    BadLine{"A,,,3:1=0.5;x", "Line 2: set \"x\" is not ROW:DIET=value"}));

}  // namespace
}  // namespace ruvezuv
