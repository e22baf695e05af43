#include "cli/command_words.h"

#include <array>
#include <utility>

namespace ruvezuv::cli {
namespace {

// The window's instruction at the start of a message, and the words the command line puts there.
constexpr std::array<std::pair<const char*, const char*>, 14> kInstructions = {{
    {"Set a Target Value above ", "The target weight must be above "},
    {"Set a Flock Age ", "The Location's flock age must be "},
    {"Set a Flock Weight ", "The Location's flock weight must be "},
    {"Set a Flock Feed Conversion ", "The Location's flock feed:gain must be "},
    {"Set a Target Value", "No target weight: the Location has none and none was given"},
    {"Sex the Flock Sex", "No flock sex: the Location has none and none was given"},
    {"Name your Location and Try again", "The Location has no name"},
    {"Choose a Male Breed and a Female Breed", "The Location has no male and female breed"},
    {"Choose the No. of Diets", "The Location has no number of diets"},
    {"Set the Feed Weight Values", "The Location's diet table has no feed weights (row 3, Feed Weight)"},
    {"Set the Energy Value", "The Location has no energy unit"},
    {"Set the Weight Value", "The Location has no weight unit"},
    {"Set the Feed Cost Value", "The Location has no feed cost unit"},
    {"Set the Amino Acid Digest Value", "The Location has no amino-acid basis (Total or Avail)"},
}};

}  // namespace

std::string CommandLineMessage(const std::string& windowText) {
    for (const auto& [window, words] : kInstructions) {
        const std::string start = window;
        if (windowText.rfind(start, 0) != 0)
            continue;
        // The bare instruction only as the whole text; the others go on with the figures.
        if (start.back() != ' ' && windowText.size() != start.size())
            continue;
        return words + windowText.substr(start.size());
    }
    return windowText;
}

std::vector<std::string> CommandLineMessages(const std::vector<std::string>& windowTexts) {
    std::vector<std::string> said;
    said.reserve(windowTexts.size());
    for (const std::string& text : windowTexts)
        said.push_back(CommandLineMessage(text));
    return said;
}

std::string NotANumberArgument(const std::string& option, const std::string& value, const std::string& what) {
    return option + ": \"" + value + "\" is not a number (" + what + ")";
}

std::string OutOfRangeArgument(const std::string& option, const std::string& value, const std::string& rule) {
    return option + " " + value + ": " + rule;
}

}  // namespace ruvezuv::cli
