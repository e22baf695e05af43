#include "platform/text_lines.h"

#include <gtest/gtest.h>

namespace ruvezuv {
namespace {

using Lines = std::vector<std::string>;

TEST(SplitLines, EndsLinesAtLfOrCrLfAndAddsNoLineAfterTheLastEnd) {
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
        {"a\rb\nc\r", {"a\rb", "c"}},  // only a CR before the LF (or at the very end) ends with the line
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitLines(c.text), c.lines) << '"' << c.text << '"';
}

}  // namespace
}  // namespace ruvezuv
