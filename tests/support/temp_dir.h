#pragma once
#include <filesystem>
#include <map>
#include <string>

namespace ruvezuv::test {

// A fresh folder under the system temporary folder, removed with everything in it at scope exit.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The folder as the program keeps folders: with a trailing separator.
    std::string folder() const { return path_.string() + "/"; }
    std::filesystem::path file(const std::string& name) const { return path_ / name; }
    void write(const std::string& name, const std::string& bytes) const;
    std::string read(const std::string& name) const;
    // Every regular file of the folder (no subfolders) by name, with its bytes: compared before and
    // after a command, it shows any file changed, added or removed.
    std::map<std::string, std::string> contents() const;

private:
    std::filesystem::path path_;
};

}  // namespace ruvezuv::test
