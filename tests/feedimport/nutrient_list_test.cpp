#include <gtest/gtest.h>

#include "import_fixture.h"

namespace ruvezuv {
namespace {

using test::ImportHarness;

// A nutrient list line as the formulation system's own tool writes it: the position as a print item,
// padded with blanks so that the text starts in column 15.
std::string line(int p, const std::string& text) {
    std::string head = " " + std::to_string(p) + " ";
    head.resize(14, ' ');
    return head + text + "\r\n";
}

std::string listOf(int first, int last) {
    std::string text;
    for (int p = first; p <= last; ++p)
        text += line(p, std::to_string(p + 100) + " NUTRIENT " + std::to_string(p));
    return text;
}

struct ListCase {
    int lastPosition;
    bool tooLong;
};

class NutrientListLength : public ::testing::TestWithParam<ListCase> {};

TEST_P(NutrientListLength, FourteenLinesFillRowsTwoToFifteenAndOneMoreLineSetsTheFlag) {
    ImportHarness t;
    t.writeDatabase({test::nutrientTable(test::standardNutrients()), test::specTable({{1, "A", 1}}),
                     test::valueTable({})});
    t.h.dir.write("KDXList.txt", listOf(2, GetParam().lastPosition));
    t.openAndRead();
    EXPECT_TRUE(t.h.dialogs.unexpected.empty());
    ASSERT_EQ(t.h.dialogs.shown.size(), 2u);
    EXPECT_EQ(t.h.dialogs.shown[1].text, kNutrientListQuestion);
    for (int p = 2; p <= 15; ++p) {
        EXPECT_EQ(t.target().text(p, 1), std::to_string(p + 100) + " NUTRIENT " + std::to_string(p)) << p;
        EXPECT_EQ(t.h.state().KdxNutrientNumber[static_cast<std::size_t>(p)], p + 100);
    }
    // The reading stops after position 15: a sixteenth line is not taken.
    EXPECT_EQ(t.target().text(16, 1), "");
    EXPECT_EQ(t.cloud.state.ListTooLong, GetParam().tooLong);
}

INSTANTIATE_TEST_SUITE_P(Lengths, NutrientListLength,
                         ::testing::Values(ListCase{15, false}, ListCase{16, true}));

TEST(NutrientList, NoKeepsTheTargetTableEmpty) {
    ImportHarness t;
    t.writeDatabase({test::nutrientTable(test::standardNutrients()), test::specTable({{1, "A", 1}}),
                     test::valueTable({})});
    t.h.dir.write("KDXList.txt", listOf(2, 15));
    t.openAndRead("Formulation.mdb", false);
    EXPECT_EQ(t.target().text(2, 1), "");
    EXPECT_EQ(t.target().text(1, 1), "1 Feed Cost");
}

TEST(NutrientList, PositionsOutsideTheTargetRowsAreSkippedWithANote) {
    ImportHarness t;
    t.writeDatabase({test::nutrientTable(test::standardNutrients()), test::specTable({{1, "A", 1}}),
                     test::valueTable({})});
    t.h.dir.write("KDXList.txt", line(1, "999 OVER COST") + line(0, "998 ZERO") + line(-3, "997 NEG") +
                                     line(2, "002 ME") + line(40, "996 FAR"));
    t.openAndRead();
    EXPECT_EQ(t.target().text(1, 1), "1 Feed Cost");
    EXPECT_EQ(t.target().text(0, 1), "");
    EXPECT_EQ(t.target().text(2, 1), "002 ME");
    EXPECT_EQ(t.cloud.form.notes.size(), 4u);
    // Position 40 lies above 14, so the reading ended there with nothing left over.
    EXPECT_FALSE(t.cloud.state.ListTooLong);
}

}  // namespace
}  // namespace ruvezuv
