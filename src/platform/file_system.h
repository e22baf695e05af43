#pragma once
#include <optional>
#include <string>
#include <vector>

namespace ruvezuv {

// The file operations the logic needs. Folders are texts ending in the platform separator "/".
class FileSystem {
public:
    virtual ~FileSystem() = default;
    // Names (without folder) of the files in folder matching a pattern with * and ?, in the order the
    // implementation lists them (the real one sorts by name so the Location list is stable).
    virtual std::vector<std::string> listFiles(const std::string& folder, const std::string& pattern) = 0;
    virtual bool fileExists(const std::string& path) = 0;
    // The whole file, or no value when it cannot be opened.
    virtual std::optional<std::string> readFile(const std::string& path) = 0;
    // Writes the whole file to a temporary name in the same folder and renames it into place, so a
    // failed write never leaves a half-written file. False (with the reason in error) on failure.
    virtual bool writeFile(const std::string& path, const std::string& bytes,
                           std::string* error = nullptr) = 0;
};

// The real file system (POSIX).
class LocalFileSystem : public FileSystem {
public:
    std::vector<std::string> listFiles(const std::string& folder, const std::string& pattern) override;
    bool fileExists(const std::string& path) override;
    std::optional<std::string> readFile(const std::string& path) override;
    bool writeFile(const std::string& path, const std::string& bytes, std::string* error = nullptr) override;
};

}  // namespace ruvezuv
