#include "location/field_reader.h"

#include <gtest/gtest.h>

namespace ruvezuv {
namespace {

TEST(FieldReaderTest, QuotedFieldKeepsItsCommasAndLosesItsQuotes) {
    FieldReader in("\"Change wt, kg\"\t 1.25\t 2 \r\n\"\"            2 \r\n");
    EXPECT_EQ(in.textField(), "Change wt, kg");
    EXPECT_EQ(in.numberField(), 1.25);
    EXPECT_EQ(in.numberField(), 2.0);
    EXPECT_EQ(in.lineNumber(), 2);
    EXPECT_EQ(in.textField(), "");  // the empty label padded with blanks
    EXPECT_EQ(in.numberField(), 2.0);
    EXPECT_TRUE(in.atEnd());
    EXPECT_EQ(in.numberField(), std::nullopt);
    EXPECT_EQ(in.textField(), std::nullopt);
    EXPECT_EQ(in.line(), std::nullopt);
}

TEST(FieldReaderTest, UnquotedTextRunsToACommaOrTheLineEnd) {
    FieldReader in("Farm, North\r\nFlock Sex      \r\nFeed Cost\t250\n\r\nlast");
    EXPECT_EQ(in.textField(), "Farm");
    EXPECT_EQ(in.textField(), "North");  // the blank after the comma is skipped
    EXPECT_EQ(in.textField(), "Flock Sex      ");
    EXPECT_EQ(in.textField(), "Feed Cost\t250");  // a tab inside a text field stays
    EXPECT_EQ(in.textField(), "");                // an empty line is one empty field
    EXPECT_EQ(in.textField(), "last");            // no line end before the end of the text
    EXPECT_TRUE(in.atEnd());
}

TEST(FieldReaderTest, NumberFieldCrossesLineEndsAndStopsAtBlankTabOrComma) {
    FieldReader in("\r\n\r\n  12.5kg 7\t-3,4\r\n2,5\r\n1e3x");
    EXPECT_EQ(in.numberField(), 12.5);  // the leading number of "12.5kg"
    EXPECT_EQ(in.numberField(), 7.0);
    EXPECT_EQ(in.numberField(), -3.0);
    EXPECT_EQ(in.numberField(), 4.0);  // the comma was consumed after -3
    EXPECT_EQ(in.numberField(), 2.0);
    EXPECT_EQ(in.numberField(), 5.0);
    EXPECT_EQ(in.numberField(), 1000.0);
    EXPECT_EQ(in.numberField(), std::nullopt);
}

TEST(FieldReaderTest, WholeFieldRoundsHalfToEvenAndLineReadsTheRest) {
    FieldReader in(" 2.5 \t  001 Energy, kcal \r\n 3.5 \r\n");
    EXPECT_EQ(in.wholeField(), 2.0);
    EXPECT_EQ(in.line(), "001 Energy, kcal ");
    EXPECT_EQ(in.wholeField(), 4.0);
    EXPECT_TRUE(in.atEnd());
}

TEST(FieldReaderTest, FieldAfterItsLastLineEndLeavesTheReaderAtTheNextLine) {
    FieldReader in("\"No of Diets\"\t 3 \r\n\"Change Age,d\"\t21.0\t35.0 \r\n");
    EXPECT_EQ(in.textField(), "No of Diets");
    EXPECT_EQ(in.numberField(), 3.0);
    EXPECT_EQ(in.line(), "\"Change Age,d\"\t21.0\t35.0 ");
    EXPECT_EQ(in.lineNumber(), 3);
}

TEST(FieldReaderTest, QuoteLeftOpenEndsAtTheLineEnd) {
    FieldReader in("\"open label\r\n 5 \r\n");
    EXPECT_EQ(in.textField(), "open label");
    EXPECT_EQ(in.numberField(), 5.0);
}

}  // namespace
}  // namespace ruvezuv
