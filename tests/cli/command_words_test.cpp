#include "cli/command_words.h"

#include <gtest/gtest.h>

#include <string>

namespace ruvezuv::cli {
namespace {

// The window's instructions are said as what is missing or out of range; the figures they carry stay,
// and every other text is left as it is.
TEST(CommandWords, WindowInstructionsAreSaidInTheCommandLinesWords) {
    struct Case {
        const char* window;
        const char* said;
    };
    const Case cases[] = {
        {"Set a Target Value", "No target weight: the Location has none and none was given"},
        {"Set a Target Value above the flock's day-0 weight of 0.042",
         "The target weight must be above the flock's day-0 weight of 0.042"},
        {"Sex the Flock Sex", "No flock sex: the Location has none and none was given"},
        {"Set a Flock Age above 0 and below 69.5 days",
         "The Location's flock age must be above 0 and below 69.5 days"},
        {"Set a Flock Feed Conversion from 0.8 to 4", "The Location's flock feed:gain must be from 0.8 to 4"},
        {"Set the Feed Weight Values", "The Location's diet table has no feed weights (row 3, Feed Weight)"},
        {"Set the Amino Acid Digest Value", "The Location has no amino-acid basis (Total or Avail)"},
        // Not an instruction, or more than the whole bare one: left alone.
        {"Set a Target Valueless", "Set a Target Valueless"},
        {"The run failed on day 4", "The run failed on day 4"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CommandLineMessage(c.window), c.said) << c.window;
    EXPECT_EQ(CommandLineMessages({"Sex the Flock Sex", "kept"}),
              (std::vector<std::string>{"No flock sex: the Location has none and none was given", "kept"}));
}

}  // namespace
}  // namespace ruvezuv::cli
