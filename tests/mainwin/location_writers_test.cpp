#include <gtest/gtest.h>

#include "location/location_texts.h"
#include "mainwin/save_location.h"
#include "numfmt/numfmt.h"
#include "sample_location.h"

namespace ruvezuv {
namespace {

std::string crlf(std::initializer_list<std::string> lines) {
    std::string out;
    for (const std::string& l : lines)
        out += l + "\r\n";
    return out;
}

// The expected files below are written out by hand from the line tables of the file formats:
// N(x) = file text of x (blank before a non-negative number) plus a blank, T(x) without the blank,
// F3/F5 the display forms, Z = two quotes and twelve blanks.
TEST(CalibrationFileTextTest, MatchesTheHandWrittenFile) {
    test::LocationHarness h;
    test::fillSampleLocation(h);
    h.state().LocationDietCount = 3;
    h.model.RunSex = 0;
    const std::string expected = crlf({
        "Farm",
        "\"Amino Acid Values are Total (0) or Avail (1)\"\t 0 ",
        " 43.356\t .797\t 6.472\t .078\t 1.5",
        " 45.168\t .823\t 5.991\t .073\t-.25",
        "\"No of Diets\"\t 3 ",
        "\"Change on Age(0) or Wt (1)\"\t 0 ",
        // The days the table shows.
        "\"Change Age,d\"\t10.0\t20.0\t30.0 ",
        "\"Change wt, kg\"\t .5\t 1.25\t 2 ",
        "\"ENERGY\"\t 3000\t 3100\t 3200.5 ",
        "\"F E correction, Male\"\t1.0123",
        "\"F E correction, Female\"\t0.9876",
        // Z (two quotes, twelve blanks) then N(0), which brings its own leading blank.
        "\"\"             0 ",
        "\"\"             0 ",
        "\"\"             0 ",
        " 1 \t 35",
        " 2 \t 29",
        " 3 \t 23",
        " 4 \t 20",
        " 5 \t 20",
        " 6 \t 20",
        " 7 \t 20",
        " 8 \t 20",
        " 9 \t 20",
        " 10 \t 20",
        " 11 \t 20",
        " 12 \t 20",
        " 13 \t 20",
        " 14 \t 20",
        " 15 \t 20",
        " 12 \t 13 ",
        " 1.02 \t .98 ",
        " 0 ",
    });
    EXPECT_EQ(CalibrationFileText(ShownLocation(h.ctx, "Farm")), expected);

    // Right after a run of the males the table shows their days rounded; line 7 takes the run's
    // precise days of the flock sex chosen: 7, 14 and 28 ("7.00" below 9.999).
    h.form().flockSexChoice.select(1);
    h.model.DietChangeDay[1] = {0, 7, 14.0004, 28, 0, 0};
    for (int d = 1; d <= 3; ++d)
        h.grid().setText(1, d, FormatSig4(h.model.DietChangeDay[1][static_cast<std::size_t>(d)]));
    const std::string males = CalibrationFileText(ShownLocation(h.ctx, "Farm"));
    EXPECT_NE(males.find("\r\n\"Change Age,d\"\t7.00\t14.0\t28.0 \r\n"), std::string::npos);
}

TEST(SettingsAndFlockFileTextTest, MatchTheHandWrittenFiles) {
    test::LocationHarness h;
    test::fillSampleLocation(h);
    h.model.RunSex = 0;
    std::vector<std::string> lines = {"Farm",     "Flock Sex" + std::string(6, ' '),
                                      "Mixed",    "Target Weight",
                                      "2.5",      "No of Diets",
                                      " 3 ",      "Change on Age(0) or Wt (1)",
                                      " 1 ",      "Change of Age days",
                                      " 10",      " 20",
                                      " 30",      "Feed Weight",
                                      "0.50",     "1.25",
                                      "2.00",     "Energy Choice",
                                      " 0 ",      "Weight Choice",
                                      " 0 ",      "Cost Choice",
                                      " 0 ",      "Temperature by week",
                                      " 1 \t 35", " 2 \t 29",
                                      " 3 \t 23"};
    for (int w = 4; w <= 15; ++w)
        lines.push_back(" " + std::to_string(w) + " \t 20");
    for (const char* tail : {"Mill Cost Choice\t 0 ", "Mill Haul Cost\t 0 ", " 0 ", " 0 "})
        lines.push_back(tail);
    std::string expected;
    for (const std::string& l : lines)
        expected += l + "\r\n";
    EXPECT_EQ(SettingsFileText(ShownLocation(h.ctx, "Farm")), expected);

    EXPECT_EQ(FlockFileText(ShownLocation(h.ctx, "Farm")), crlf({" 0 ", "2.5", "1.65", "42", " 3 ", "42"}));
}

TEST(DietFileTextTest, EighteenLinesPerDietWithHeadingTabValue) {
    test::LocationHarness h;
    test::fillSampleLocation(h);
    h.model.DietCount = 2;
    h.form().dietCountChoice.select(2);
    h.grid().setText(5, 0, "");                       // an empty heading gets its standard name back
    h.grid().setText(0, 2, "Grower, crumble, fine");  // commas would split the line for the reader
    h.grid().setText(6, 0, "Arg, total");
    h.grid().setText(4, 1, "3,05");
    const std::string text = DietFileText(ShownLocation(h.ctx, "Farm"));
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find("\r\n", start);
        ASSERT_NE(end, std::string::npos);
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    ASSERT_EQ(lines.size(), 36u);
    EXPECT_EQ(lines[0], "Diet Type\tStarter");
    EXPECT_EQ(lines[1], "Day of Change\t10");
    EXPECT_EQ(lines[3], "Feed Weight\t0.50");
    EXPECT_EQ(lines[4], "Energy\t3.05");
    EXPECT_EQ(lines[5], "Protein\t5.1");
    EXPECT_EQ(lines[17], "Valine %\t17.1");
    // The first comma of a value becomes a point as in every file; any other comma a blank.
    EXPECT_EQ(lines[18], "Diet Type\tGrower. crumble  fine");
    EXPECT_EQ(lines[6], "Arg  total\t6.1");
    EXPECT_EQ(lines[21], "Feed Weight\t1.25");
    EXPECT_EQ(lines[35], "Valine %\t17.2");
    EXPECT_EQ(h.grid().text(5, 0), "Protein");
}

TEST(SplitFolderTest, TakesTheFolderOfEitherSeparator) {
    struct Case {
        const char* text;
        const char* folder;  // DataFolder afterwards
        const char* rest;
    };
    const Case cases[] = {
        {"Farm.clb", "/old/", "Farm.clb"},
        {"/data/farms/Farm.clb", "/data/farms/", "Farm.clb"},
        {"C:\\Plumeta\\Farm.stg", "C:/Plumeta/", "Farm.stg"},
        {"a/b\\c.dts", "a/b/", "c.dts"},
        {"/data/", "/data/", ""},
    };
    for (const Case& c : cases) {
        MainWindowState st;
        st.DataFolder = "/old/";
        std::string text = c.text;
        SplitFolder(st, text);
        EXPECT_EQ(st.DataFolder, c.folder) << c.text;
        EXPECT_EQ(text, c.rest) << c.text;
    }
}

TEST(ReaderTextsTest, TwoDecimalsAndUpToThreeDecimals) {
    EXPECT_EQ(TwoDecimalText(0.5), "0.50");
    EXPECT_EQ(TwoDecimalText(1102.5), "1102.50");
    EXPECT_EQ(TwoDecimalText(0.125), "0.13");
    EXPECT_EQ(UpToThreeDecimalsText(21), "21.");
    EXPECT_EQ(UpToThreeDecimalsText(7), "7.");
    EXPECT_EQ(UpToThreeDecimalsText(7.25), "7.25");
    EXPECT_EQ(UpToThreeDecimalsText(0.5), "0.5");
    EXPECT_EQ(UpToThreeDecimalsText(35.12345), "35.123");
    EXPECT_EQ(UpToThreeDecimalsText(20.9996), "21.");
}

}  // namespace
}  // namespace ruvezuv
