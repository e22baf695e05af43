#pragma once
#include <string>
#include <vector>

namespace ruvezuv::cli {

// What a window tells the person at it in a message box ("Set a Target Value"), said as the command
// line says it: what is missing or out of range, without the window's instruction. Any other text
// comes back as it is.
std::string CommandLineMessage(const std::string& windowText);
std::vector<std::string> CommandLineMessages(const std::vector<std::string>& windowTexts);

// An option's value that is no number: `--weight: "abc" is not a number (what it is)`.
std::string NotANumberArgument(const std::string& option, const std::string& value, const std::string& what);

// An option's value out of its range: `--fcr 5: a flock's feed:gain must be from 0.8 to 4`.
std::string OutOfRangeArgument(const std::string& option, const std::string& value, const std::string& rule);

}  // namespace ruvezuv::cli
