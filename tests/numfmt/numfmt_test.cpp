#include "numfmt/numfmt.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <fstream>

#include "support/temp_dir.h"

namespace ruvezuv {
namespace {

struct ParseCase {
    const char* text;
    double expected;
};

class LeadingNumberTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(LeadingNumberTest, TakesTheLongestNumberPrefix) {
    const ParseCase& c = GetParam();
    EXPECT_EQ(LeadingNumber(c.text), c.expected) << "text '" << c.text << "'";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LeadingNumberTest,
    ::testing::Values(ParseCase{" 12 kg", 12}, ParseCase{"1e3", 1000}, ParseCase{"abc", 0}, ParseCase{"", 0},
                      ParseCase{".5", 0.5}, ParseCase{"3 000", 3000}, ParseCase{"\t4\n2", 42},
                      ParseCase{"1 e 3", 1000}, ParseCase{"-.25", -0.25}, ParseCase{"+7", 7},
                      ParseCase{"--3", 0}, ParseCase{"-", 0}, ParseCase{".", 0}, ParseCase{"1.2.3", 1.2},
                      ParseCase{"1D2", 100}, ParseCase{"1d-2", 0.01}, ParseCase{"2E+1", 20},
                      ParseCase{"1e", 1}, ParseCase{"1e+", 1}, ParseCase{"5.e1x", 50}, ParseCase{"2,5", 2},
                      ParseCase{"007", 7},
                      // A carriage return is not one of the ignored characters: it ends the number.
                      ParseCase{"1\r2", 1},
                      // Correct rounding: the nearest double to the decimal text, ties to even.
                      ParseCase{"0.1", 0.1}, ParseCase{"0.1000000000000000055511151231257827", 0.1},
                      ParseCase{"9007199254740993", 9007199254740992.0}, ParseCase{"2.675", 2.675},
                      ParseCase{"1e-310", 1e-310},
                      // Out of range: a finite clamp, never infinity; an underflow reads as zero.
                      ParseCase{"1e999", DBL_MAX}, ParseCase{"-1e999", -DBL_MAX},
                      ParseCase{"123456789e400", DBL_MAX}, ParseCase{"1e-999", 0},
                      ParseCase{"0.0001e-400", 0}, ParseCase{"0e999", 0}));

TEST(ParseNumberTest, AcceptsCommaAsDecimalSeparatorAndWritesTheTextBack) {
    struct Case {
        const char* text;
        double expected;
        const char* convertedText;
    };
    const Case cases[] = {
        {"2,5", 2.5, "2.5"},     {"-0,75", -0.75, "-0.75"}, {"1.234,5", 1.234, "1.234.5"},
        {"1,5,7", 1.5, "1.5,7"}, {"3 000", 3000, "3 000"},  {" 12 kg", 12, " 12 kg"},
        {"abc", 0, "abc"},       {",5", 0.5, ".5"},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(ParseNumber(text), c.expected) << c.text;
        EXPECT_EQ(text, c.convertedText) << c.text;
        EXPECT_EQ(ParseNumberOf(c.text), c.expected) << c.text;
    }
}

TEST(CommaToPointTest, ReplacesOnlyTheFirstComma) {
    std::string text = "1,2,3";
    EXPECT_EQ(CommaToPoint(text), "1.2,3");
    EXPECT_EQ(text, "1.2,3");
    EXPECT_EQ(CommaToPointOf("no comma"), "no comma");
    EXPECT_EQ(CommaToPointOf(""), "");
}

TEST(ParseWholeTest, RoundsHalfToEvenWithoutCommaConversionAndClamps) {
    struct Case {
        const char* text;
        int expected;
    };
    const Case cases[] = {{"2.5", 2},       {"3.5", 4},       {"-2.5", -2},     {"-3.5", -4},
                          {"2.51", 3},      {"7 days", 7},    {"2,7", 2},       {"x", 0},
                          {"", 0},          {"1e2", 100},     {"40000", 32767}, {"-40000", -32768},
                          {"32767", 32767}, {"1e999", 32767}, {"0.5", 0},       {"1.5", 2}};
    for (const Case& c : cases) {
        EXPECT_EQ(ParseWhole(c.text), c.expected) << c.text;
    }
}

struct FormatCase {
    double x;
    const char* sig3;
    const char* sig4;
    const char* sig5;
};

class DisplayFormTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(DisplayFormTest, ShowsTheDecimalsOfTheBand) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(FormatSig3(c.x), c.sig3) << c.x;
    EXPECT_EQ(FormatSig4(c.x), c.sig4) << c.x;
    EXPECT_EQ(FormatSig5(c.x), c.sig5) << c.x;
}

// Expected texts computed once with python3: Decimal(x) (the exact binary value of the double) quantized
// to the band's decimals with ROUND_HALF_UP, the band chosen from abs(x) with the limits 0.1, 9.999,
// 99.99, 999.9 and 9999 compared as doubles, and "-" prefixed for x < 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, DisplayFormTest,
    ::testing::Values(
        FormatCase{0, "0", "0", "0"}, FormatCase{-0.0, "0", "0", "0"},
        FormatCase{0.5, "0.50", "0.500", "0.5000"}, FormatCase{1.5, "1.50", "1.500", "1.5000"},
        FormatCase{10, "10.0", "10.00", "10.000"}, FormatCase{150, "150", "150.0", "150.00"},
        FormatCase{1500, "1500", "1500", "1500.0"}, FormatCase{0.05, "0.05", "0.050", "0.050000"},
        FormatCase{234.5, "235", "234.5", "234.50"}, FormatCase{-7, "-7.00", "-7.000", "-7.0000"},
        FormatCase{35, "35.0", "35.00", "35.000"}, FormatCase{8.5, "8.50", "8.500", "8.5000"},
        // Band limits are closed at the top.
        FormatCase{0.1, "0.10", "0.100", "0.1000"}, FormatCase{9.999, "10.00", "9.999", "9.9990"},
        FormatCase{99.99, "100.0", "99.99", "99.990"}, FormatCase{999.9, "1000", "999.9", "999.90"},
        FormatCase{9999, "9999", "9999", "9999.0"}, FormatCase{9999.05, "9999", "9999", "9999.0"},
        // Rounding into the next band keeps the decimals of the value's own band.
        FormatCase{9.998, "10.00", "9.998", "9.9980"}, FormatCase{9.9995, "10.0", "10.00", "9.999"},
        FormatCase{99.995, "100", "100.0", "100.00"},
        // Ties are decided by the exact binary value: 2.675 and 1.005 lie just below their halves,
        // 0.125, 0.0625 and the .5 values are exact ties and go away from zero.
        FormatCase{2.675, "2.67", "2.675", "2.6750"}, FormatCase{1.005, "1.00", "1.005", "1.0050"},
        FormatCase{0.125, "0.13", "0.125", "0.1250"}, FormatCase{-0.125, "-0.13", "-0.125", "-0.1250"},
        FormatCase{0.0625, "0.06", "0.063", "0.062500"}, FormatCase{1000.5, "1001", "1001", "1000.5"},
        FormatCase{1001.5, "1002", "1002", "1001.5"}, FormatCase{10000.5, "10001", "10001", "10000.5"},
        FormatCase{0.045, "0.04", "0.045", "0.045000"}, FormatCase{1.5e-6, "0.00", "0.000", "0.000002"},
        FormatCase{2.5e-6, "0.00", "0.000", "0.000003"}, FormatCase{1.25e-5, "0.00", "0.000", "0.000013"},
        FormatCase{-0.0001, "-0.00", "-0.000", "-0.000100"},
        FormatCase{123456789.25, "123456789", "123456789", "123456789.3"}));

TEST(DisplayFormTest, PrintsLargeIntegerPartsInFull) {
    // 1e300 as a double is an integer whose exact digits python3's Decimal(1e300) gives; the first
    // ones are checked and the length (301 digits) shows no exponent or grouping sneaks in.
    const std::string text = FormatSig4(1e300);
    EXPECT_EQ(text.size(), 301u);
    EXPECT_EQ(text.substr(0, 20), "10000000000000000525");
    const std::string negative = FormatSig5(-1e300);
    EXPECT_EQ(negative, "-" + text + ".0");
}

TEST(FormatFixedTest, ShowsExactlyTheGivenDecimals) {
    // Same rounding as the display forms (exact binary value, ties away from zero), checked by hand:
    // 1.005 is stored just below 1.005, 0.125 and 2.5 are exact.
    struct Case {
        double x;
        int decimals;
        const char* expected;
    };
    const Case cases[] = {{0, 2, "0.00"},       {1.5, 2, "1.50"},    {0.25, 2, "0.25"},
                          {1.005, 2, "1.00"},   {0.125, 2, "0.13"},  {-0.125, 2, "-0.13"},
                          {2.5, 0, "3"},        {21, 3, "21.000"},   {1234.5678, 1, "1234.6"},
                          {0.0005, 3, "0.001"}, {0.9999, 3, "1.000"}};
    for (const Case& c : cases) {
        EXPECT_EQ(FormatFixed(c.x, c.decimals), c.expected) << c.x << " " << c.decimals;
    }
}

struct NumberTextCase {
    double x;
    const char* expected;
};

class NumberTextTest : public ::testing::TestWithParam<NumberTextCase> {};

TEST_P(NumberTextTest, WritesFifteenSignificantDigitsShortest) {
    const NumberTextCase& c = GetParam();
    EXPECT_EQ(NumberText(c.x), c.expected) << c.x;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NumberTextTest,
    ::testing::Values(NumberTextCase{0.5, " .5"}, NumberTextCase{3000, " 3000"}, NumberTextCase{0, " 0"},
                      NumberTextCase{-0.0, " 0"}, NumberTextCase{-1.5, "-1.5"},
                      NumberTextCase{1e-5, " 1E-05"}, NumberTextCase{1.5e15, " 1.5E+15"},
                      NumberTextCase{0.0001, " .0001"}, NumberTextCase{0.1 + 0.2, " .3"},
                      NumberTextCase{1.0 / 3.0, " .333333333333333"},
                      NumberTextCase{2.0 / 3.0, " .666666666666667"}, NumberTextCase{-0.25, "-.25"},
                      NumberTextCase{12.5, " 12.5"}, NumberTextCase{100, " 100"},
                      NumberTextCase{1e14, " 100000000000000"},
                      NumberTextCase{999999999999999.0, " 999999999999999"},
                      // Rounding to fifteen digits reaches 1E16, so the exponent form applies.
                      NumberTextCase{9999999999999999.0, " 1E+16"},
                      NumberTextCase{123456789012345678.0, " 1.23456789012346E+17"},
                      NumberTextCase{-0.00001234, "-1.234E-05"}, NumberTextCase{1e100, " 1E+100"},
                      NumberTextCase{2.5e-300, " 2.5E-300"}, NumberTextCase{1234.5678, " 1234.5678"},
                      NumberTextCase{-2.2, "-2.2"}, NumberTextCase{0.00012, " .00012"}));

TEST(NumberTextTest, ReadsBackThroughParseNumberToFifteenDigits) {
    const double values[] = {0.5, 3000, -1.5, 1e-5, 1.5e15, 1.0 / 3.0, 2205.0 / 1000.0, 6.02e23, -7.25e-8};
    for (const double x : values) {
        const double back = ParseNumberOf(NumberText(x));
        EXPECT_NEAR(back, x, std::fabs(x) * 1e-14) << NumberText(x);
    }
}

TEST(NextTabFieldTest, SplitsAtTheFirstTab) {
    std::string rest = "a\tb\tc";
    std::string field = "old";
    NextTabField(rest, field);
    EXPECT_EQ(field, "a");
    EXPECT_EQ(rest, "b\tc");
    NextTabField(rest, field);
    EXPECT_EQ(field, "b");
    EXPECT_EQ(rest, "c");
    NextTabField(rest, field);
    EXPECT_EQ(field, "");
    EXPECT_EQ(rest, "c");

    rest = "\tx";
    NextTabField(rest, field);
    EXPECT_EQ(field, "");
    EXPECT_EQ(rest, "x");
}

TEST(StripDotSuffixTest, KeepsThePartBeforeTheFirstDotWhenLongerThanTwo) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {{"SanB.clb", "SanB"},
                          {"ab.clb", "ab.clb"},
                          {"Farm1", "Farm1"},
                          {"abc.d.e", "abc"},
                          {".clb", ".clb"},
                          {"abc.", "abc"},
                          {"", ""}};
    for (const Case& c : cases) {
        std::string text = c.text;
        StripDotSuffix(text);
        EXPECT_EQ(text, c.expected) << c.text;
    }
}

// The check of typed figures: the whole text one number, nothing the leading-number rule would pass over.
TEST(IsNumberTextTest, TheWholeTextIsOneFiniteNumber) {
    const std::pair<const char*, bool> cases[] = {
        {"12.5", true},    {" 0,3 ", true},  {"-1", true},     {"+2", true},    {".5", true},
        {"1E-3", true},    {"1e308", true},  {"100", true},    {"\t7\t", true}, {"", false},
        {"  ", false},     {"abc", false},   {"12abc", false}, {"1 2", false},  {"1e309", false},
        {"-1e999", false}, {"inf", false},   {"nan", false},   {"-", false},    {"1,2,3", false},
        {"0x10", false},   {"1.2.3", false},
    };
    for (const auto& [text, number] : cases)
        EXPECT_EQ(IsNumberText(text), number) << "\"" << text << "\"";
}

TEST(FileExistsTest, TrueOnlyForAFileThatCanBeOpened) {
    test::TempDir dir;
    dir.write("there.clb", "x");
    EXPECT_TRUE(FileExists(dir.file("there.clb").string()));
    EXPECT_FALSE(FileExists(dir.file("missing.clb").string()));
    EXPECT_FALSE(FileExists(dir.path().string()));
    EXPECT_FALSE(FileExists(""));
}

}  // namespace
}  // namespace ruvezuv
