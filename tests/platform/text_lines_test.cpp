#include "platform/text_lines.h"

#include <gtest/gtest.h>

namespace ruvezuv {
namespace {

using Lines = std::vector<std::string>;

TEST(SplitLines, EndsLinesAtCrLfLfOrCrAndAddsNoLineAfterTheLastEnd) {
    const struct {
        std::string text;
        Lines lines;
    } cases[] = {
        {"", {}},
        {"one", {"one"}},
        {"one\ntwo\n", {"one", "two"}},
        {"one\r\ntwo\r\n", {"one", "two"}},
        {"one\r\n\r\nthree", {"one", "", "three"}},
        {"\n", {""}},
        {"a\rb\nc\r", {"a", "b", "c"}},  // every kind of line end in one text
        {"one\rtwo\r", {"one", "two"}},
        {"one\r\rthree", {"one", "", "three"}},
        {"\n\r", {"", ""}},  // LF then CR is two line ends, not one
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitLines(c.text), c.lines) << '"' << c.text << '"';
}

}  // namespace
}  // namespace ruvezuv
