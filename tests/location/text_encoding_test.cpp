#include "location/text_encoding.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace ruvezuv {
namespace {

TEST(TextEncodingTest, TextThatIsNotUtf8IsReadAsWindows1252) {
    const struct {
        std::string bytes, utf8;
    } cases[] = {
        {"Granja Pe\xf1"
         "a",
         "Granja Peña"},
        {"\x80 5 \x96 \x93x\x94 \xe9t\xe9", "€ 5 – “x” été"},
        {"\x81\x8d\x8f\x90\x9d", "\u0081\u008d\u008f\u0090\u009d"},
        {"Granja Peña", "Granja Peña"},        // UTF-8 already: kept
        {"plain\r\n\t1.5", "plain\r\n\t1.5"},  // ASCII: kept
        {"\xc3", "Ã"},                         // a cut UTF-8 sequence is no UTF-8
        {"\xed\xa0\x80", "í\u00a0€"},          // a surrogate is no UTF-8
        {"\xc0\xaf", "À¯"},                    // nor an overlong form
        {std::string("a\0b\xff", 4), std::string("a\0bÿ", 5)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextAsUtf8(c.bytes), c.utf8) << c.bytes;
        EXPECT_TRUE(IsUtf8(TextAsUtf8(c.bytes))) << c.bytes;
    }
    EXPECT_TRUE(IsUtf8("€ und 𝄞"));
    EXPECT_FALSE(IsUtf8("\xf4\x90\x80\x80"));  // above U+10FFFF
}

TEST(TextEncodingTest, Windows1252SpellingOfANameAndTheFilesThatCarryIt) {
    EXPECT_EQ(Windows1252Of("Granja Peña"), std::optional<std::string>("Granja Pe\xf1"
                                                                       "a"));
    EXPECT_EQ(Windows1252Of("€–"), std::optional<std::string>("\x80\x96"));
    EXPECT_EQ(Windows1252Of("Farm"), std::nullopt);    // the same in both
    EXPECT_EQ(Windows1252Of("Ферма"), std::nullopt);   // not in Windows-1252
    EXPECT_EQ(Windows1252Of("Pe\xf1"), std::nullopt);  // not UTF-8

    test::TempDir dir;
    LocalFileSystem files;
    dir.write(
        "Granja Pe\xf1"
        "a.clb",
        "x");
    EXPECT_EQ(LocationFileName(files, dir.folder(), "Granja Peña"),
              "Granja Pe\xf1"
              "a");
    EXPECT_EQ(LocationFileName(files, dir.folder(), "Farm"), "Farm");
    dir.write("Granja Peña.clb", "x");  // both spellings: the name as given wins
    EXPECT_EQ(LocationFileName(files, dir.folder(), "Granja Peña"), "Granja Peña");
}

}  // namespace
}  // namespace ruvezuv
