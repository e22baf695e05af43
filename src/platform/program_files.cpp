#include "platform/program_files.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace ruvezuv {
namespace {

namespace fs = std::filesystem;

std::string asFolder(const fs::path& p) {
    std::string s = p.lexically_normal().string();
    if (s.empty() || s.back() != '/')
        s += '/';
    return s;
}

bool isFolder(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

bool isProgram(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec) && ::access(p.c_str(), X_OK) == 0;
}

// The source folder a CMakeCache.txt names for this project, or empty.
std::string sourceFolderOfBuildTree(const fs::path& cache) {
    std::ifstream in(cache);
    const std::string key = "RuvezuvGrowth_SOURCE_DIR:STATIC=";
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(key, 0) == 0)
            return line.substr(key.size());
    }
    return {};
}

std::string userDataHome() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/')
        return xdg;
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : "") + "/.local/share";
}

bool copyRegularFiles(const fs::path& from, const fs::path& to, std::string* error) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(from, ec)) {
        if (!entry.is_regular_file(ec))
            continue;
        if (!fs::copy_file(entry.path(), to / entry.path().filename(), ec)) {
            if (error)
                *error = "cannot copy " + entry.path().string() + ": " + ec.message();
            return false;
        }
    }
    if (ec && error)
        *error = "cannot list " + from.string() + ": " + ec.message();
    return !ec;
}

}  // namespace

std::string executableFolder() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : asFolder(exe.parent_path());
}

ProgramFiles findProgramFiles(const std::string& exeFolder) {
    if (exeFolder.empty())
        return {};
    const fs::path bin(exeFolder);
    const fs::path installed = bin / ".." / "share" / "ruvezuv-growth" / "data";
    if (isFolder(installed / "demo"))
        return {asFolder(installed), true};
    fs::path dir = bin;
    for (int up = 0; up <= 4 && !dir.empty(); ++up, dir = dir.parent_path()) {
        std::error_code ec;
        if (!fs::exists(dir / "CMakeCache.txt", ec))
            continue;
        const std::string source = sourceFolderOfBuildTree(dir / "CMakeCache.txt");
        if (!source.empty() && isFolder(fs::path(source) / "data" / "demo"))
            return {asFolder(fs::path(source) / "data"), false};
        break;
    }
    return {};
}

std::string userDemoFolder(const std::string& shippedDemo, std::string* error) {
    const fs::path target = fs::path(userDataHome()) / "ruvezuv-growth" / "demo";
    if (isFolder(target))
        return asFolder(target);
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    const fs::path partial = target.parent_path() / ("demo.tmp-" + std::to_string(::getpid()));
    fs::remove_all(partial, ec);
    if (!fs::create_directory(partial, ec)) {
        if (error)
            *error = "cannot create " + partial.string() + ": " + ec.message();
        return {};
    }
    if (!copyRegularFiles(shippedDemo, partial, error)) {
        fs::remove_all(partial, ec);
        return {};
    }
    fs::rename(partial, target, ec);
    if (ec) {
        fs::remove_all(partial, ec);
        // Another start made the copy at the same time: use that one.
        if (isFolder(target))
            return asFolder(target);
        if (error)
            *error = "cannot create " + target.string();
        return {};
    }
    return asFolder(target);
}

std::string findReaderProgram(const std::string& exeFolder) {
    const char* overridden = std::getenv("RUVEZUV_MDB_READER");
    if (overridden != nullptr && overridden[0] != '\0')
        return overridden;
    if (exeFolder.empty())
        return {};
    const fs::path bin(exeFolder);
    for (const fs::path& candidate :
         {bin / "ruvezuv-mdb-read", bin / ".." / "libexec" / "ruvezuv-growth" / "ruvezuv-mdb-read"}) {
        if (isProgram(candidate))
            return candidate.lexically_normal().string();
    }
    return {};
}

}  // namespace ruvezuv
