#include "platform/file_system.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace ruvezuv {
namespace {

std::vector<std::string> namesIn(const test::TempDir& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(LocalFileSystemTest, WriteFileReplacesTheWholeFileAndLeavesNoTemporary) {
    test::TempDir dir;
    LocalFileSystem files;
    dir.write("Farm.clb", "a much longer old content\r\nline two\r\n");
    const std::string bytes = std::string("new\r\n\0binary\xff", 13);
    std::string error;
    ASSERT_TRUE(files.writeFile(dir.folder() + "Farm.clb", bytes, &error)) << error;
    EXPECT_EQ(dir.read("Farm.clb"), bytes);
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{"Farm.clb"});
}

TEST(LocalFileSystemTest, FailedWriteKeepsTheOldFileAndReportsWhy) {
    test::TempDir dir;
    LocalFileSystem files;
    // The target is a non-empty folder: the temporary is written but cannot be renamed onto it.
    std::filesystem::create_directory(dir.file("Farm.stg"));
    dir.write("Farm.stg/keep", "k");
    std::string error;
    EXPECT_FALSE(files.writeFile(dir.folder() + "Farm.stg", "x", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(dir.read("Farm.stg/keep"), "k");
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{"Farm.stg"});

    error.clear();
    EXPECT_FALSE(files.writeFile(dir.folder() + "missing/Farm.cal", "x", &error));
    EXPECT_FALSE(error.empty());
}

TEST(LocalFileSystemTest, ListFilesMatchesThePatternSortedAndSkipsFolders) {
    test::TempDir dir;
    LocalFileSystem files;
    for (const char* name : {"Zeta.clb", "Alpha.clb", "Alpha.stg", "b.clb.bak", "Mid.CLB", "x.clb"}) {
        dir.write(name, "1");
    }
    std::filesystem::create_directory(dir.file("Folder.clb"));
    EXPECT_EQ(files.listFiles(dir.folder(), "*.clb"),
              (std::vector<std::string>{"Alpha.clb", "Zeta.clb", "x.clb"}));
    EXPECT_EQ(files.listFiles(dir.folder(), "?.clb"), std::vector<std::string>{"x.clb"});
    EXPECT_EQ(files.listFiles(dir.folder() + "none/", "*.clb"), std::vector<std::string>{});
}

TEST(LocalFileSystemTest, ExistenceAndReadingOfFilesOnly) {
    test::TempDir dir;
    LocalFileSystem files;
    dir.write("a.txt", "abc\r\n");
    EXPECT_TRUE(files.fileExists(dir.folder() + "a.txt"));
    EXPECT_FALSE(files.fileExists(dir.folder() + "b.txt"));
    EXPECT_FALSE(files.fileExists(dir.path().string()));
    EXPECT_FALSE(files.fileExists(""));
    EXPECT_EQ(files.readFile(dir.folder() + "a.txt"), std::optional<std::string>("abc\r\n"));
    EXPECT_EQ(files.readFile(dir.folder() + "b.txt"), std::nullopt);
}

}  // namespace
}  // namespace ruvezuv
