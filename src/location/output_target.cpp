#include "location/output_target.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "location/location_name.h"
#include "location/text_encoding.h"

namespace ruvezuv {
namespace {

std::string kindOf(mode_t mode) {
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a pipe (FIFO)";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "not a regular file";
}

bool isLocationFileName(const std::string& name) {
    if (SameLocationName(name, "KDXList.txt"))
        return true;
    return std::any_of(std::begin(kLocationFileExtensions), std::end(kLocationFileExtensions),
                       [&name](const char* extension) {
                           const std::string ext = extension;
                           return name.size() > ext.size() &&
                                  SameLocationName(name.substr(name.size() - ext.size()), ext);
                       });
}

std::filesystem::path resolved(const std::string& path) {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::weakly_canonical(std::filesystem::absolute(path, ec), ec);
    return ec ? std::filesystem::path(path) : p;
}

}  // namespace

std::optional<std::string> OutputTargetProblem(const std::string& path, const std::string& dataFolder) {
    std::string shown = path;
    std::replace_if(
        shown.begin(), shown.end(),
        [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == '\x7f'; }, '?');
    const std::string intro = "The output file " + shown + " cannot be used: ";
    if (path.empty())
        return std::string("No output file was given.");
    const std::string name = std::filesystem::path(path).filename().string();
    if (std::any_of(name.begin(), name.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == '\x7f'; }))
        return intro + "its name holds control characters (line ends, tabs and the like).";
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
        return intro + "it is " + kindOf(info.st_mode) + ", not a regular file, and is not written over.";
    if (!dataFolder.empty()) {
        const std::filesystem::path target = resolved(path);
        std::filesystem::path folder = resolved(dataFolder);
        if (folder.filename().empty())
            folder = folder.parent_path();
        if (target.parent_path() == folder && isLocationFileName(target.filename().string()))
            return intro +
                   "it is a file of the Locations in the data folder, which an export never writes over.";
    }
    return std::nullopt;
}

}  // namespace ruvezuv
