#include "location/location_name.h"

#include <algorithm>
#include <cctype>

namespace ruvezuv {
namespace {

constexpr const char* kExtension = ".clb";

bool blankOnly(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; });
}

bool hasControlCharacter(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7f;
    });
}

// The name as a message can show it: control characters as "?".
std::string shown(std::string text) {
    std::replace_if(
        text.begin(), text.end(),
        [](char c) { return static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) == 0x7f; },
        '?');
    return text;
}

char folded(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool endsWithExtension(const std::string& name) {
    const std::size_t n = std::string(kExtension).size();
    if (name.size() < n)
        return false;
    return std::equal(name.end() - static_cast<std::ptrdiff_t>(n), name.end(), kExtension,
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

// The rules every file name keeps; separators are checked first where a name may not hold a folder.
std::optional<std::string> fileNameRules(const std::string& name, const std::string& what, bool noFolder) {
    if (blankOnly(name))
        return what + " is empty: it names files and needs a character other than blanks.";
    const std::string intro = what + " \"" + shown(name) + "\" cannot be used: ";
    if (hasControlCharacter(name))
        return intro +
               "it holds control characters (tabs, line ends and the like), which no file name may hold.";
    if (noFolder && name.find_first_of("/\\") != std::string::npos)
        return intro +
               "it holds \"/\" or \"\\\". A Location name is a file name in the data folder, not a path.";
    if (name.find("..") != std::string::npos)
        return intro + "it holds \"..\", which could lead out of the data folder.";
    return std::nullopt;
}

}  // namespace

std::optional<std::string> LocationNameProblem(const std::string& name) {
    if (std::optional<std::string> problem = fileNameRules(name, "The Location name", true))
        return problem;
    // The list shows a file under the part before a lower-case ".clb"; a save drops a final ".clb" in
    // any case. Either would put this Location's files under another Location's name.
    if (name.find(kExtension) != std::string::npos || endsWithExtension(name))
        return "The Location name \"" + name +
               "\" cannot be used: it holds \".clb\", the extension of the Location's own file, so its files "
               "would be taken for those of the Location before it.";
    if (name.front() == '.')
        return "The Location name \"" + name +
               "\" cannot be used: it begins with \".\", which would make its files hidden (\".\" alone "
               "would name the files \"..clb\" and the like).";
    const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    if (blank(name.front()) || blank(name.back()))
        return "The Location name \"" + name +
               "\" cannot be used: it begins or ends with a blank, so it would look like the Location "
               "without the blank and yet be another.";
    return std::nullopt;
}

bool SameLocationName(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return folded(x) == folded(y); });
}

std::optional<std::string> ListedLocationName(const std::vector<std::string>& names,
                                              const std::string& name) {
    if (std::find(names.begin(), names.end(), name) != names.end())
        return name;
    for (const std::string& listed : names)
        if (SameLocationName(listed, name))
            return listed;
    return std::nullopt;
}

std::optional<std::string> SaveFileNameProblem(const std::string& fileName) {
    return fileNameRules(fileName, "The file name", false);
}

std::string LocationNameOfFile(const std::string& fileName) {
    if (endsWithExtension(fileName))
        return fileName.substr(0, fileName.size() - std::string(kExtension).size());
    return fileName;
}

}  // namespace ruvezuv
