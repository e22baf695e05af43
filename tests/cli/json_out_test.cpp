#include "cli/json_out.h"

#include <gtest/gtest.h>

namespace ruvezuv::cli {
namespace {

TEST(JsonOut, TextThatIsNotUtf8IsPrintedWithReplacementCharacters) {
    // Keys and values, nested or not: the print never stops half-way on a byte that is not UTF-8.
    const nlohmann::json value = {{"ok", "Peña"},
                                  {std::string("bad\xff key"), std::string("a\xc3(b")},
                                  {"list", {std::string("\x80"), 1.5, 2}}};
    std::string text;
    ASSERT_NO_THROW(text = dumpJson(value));
    const nlohmann::json back = nlohmann::json::parse(text);
    EXPECT_EQ(back["ok"], "Peña");
    EXPECT_EQ(back["bad\xef\xbf\xbd key"], "a\xef\xbf\xbd(b");
    EXPECT_EQ(back["list"][0], "\xef\xbf\xbd");
    EXPECT_EQ(back["list"][1], 1.5);
    EXPECT_EQ(dumpJson(nlohmann::json("x\xfe"), -1), "\"x\xef\xbf\xbd\"");
}

}  // namespace
}  // namespace ruvezuv::cli
