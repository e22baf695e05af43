#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/program_files.h"
#include "support/temp_dir.h"

namespace ruvezuv {
namespace {

namespace fs = std::filesystem;

void makeProgram(const fs::path& p) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "#!/bin/sh\n";
    fs::permissions(p, fs::perms::owner_all);
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        had_ = std::getenv(name) != nullptr;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (had_)
            ::setenv(name_, old_.c_str(), 1);
        else
            ::unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

TEST(ProgramFiles, AnInstallABuildTreeAndNeither) {
    test::TempDir dir;
    fs::create_directories(dir.path() / "prefix/share/ruvezuv-growth/data/demo");
    fs::create_directories(dir.path() / "prefix/bin");
    const ProgramFiles installed = findProgramFiles((dir.path() / "prefix/bin/").string());
    EXPECT_TRUE(installed.installed);
    EXPECT_EQ(installed.dataFolder, (dir.path() / "prefix/share/ruvezuv-growth/data/").string());

    // A build tree names its source tree in CMakeCache.txt, a few folders above the executable.
    fs::create_directories(dir.path() / "src/data/demo");
    fs::create_directories(dir.path() / "build/app/gui");
    dir.write("build/CMakeCache.txt", "CMAKE_BUILD_TYPE:STRING=Debug\nRuvezuvGrowth_SOURCE_DIR:STATIC=" +
                                          (dir.path() / "src").string() + "\n");
    for (const char* exe : {"build/app/", "build/app/gui/"}) {
        const ProgramFiles built = findProgramFiles((dir.path() / exe).string());
        EXPECT_FALSE(built.installed) << exe;
        EXPECT_EQ(built.dataFolder, (dir.path() / "src/data/").string()) << exe;
    }

    fs::create_directories(dir.path() / "elsewhere/bin");
    EXPECT_EQ(findProgramFiles((dir.path() / "elsewhere/bin/").string()).dataFolder, "");
    EXPECT_EQ(findProgramFiles("").dataFolder, "");
}

TEST(ProgramFiles, TheDemoIsCopiedToTheUsersDataFolderOnceAndNeverOverwritten) {
    test::TempDir dir;
    fs::create_directories(dir.path() / "shipped");
    dir.write("shipped/Riverbend.clb", "shipped calibration");
    dir.write("shipped/GrowData.mdb", "db");
    fs::create_directories(dir.path() / "shipped/sub");  // folders are not copied
    ScopedEnv home("XDG_DATA_HOME", (dir.path() / "home").string());

    const std::string first = userDemoFolder((dir.path() / "shipped").string());
    EXPECT_EQ(first, (dir.path() / "home/ruvezuv-growth/demo/").string());
    EXPECT_EQ(dir.read("home/ruvezuv-growth/demo/Riverbend.clb"), "shipped calibration");
    EXPECT_TRUE(fs::exists(dir.path() / "home/ruvezuv-growth/demo/GrowData.mdb"));
    EXPECT_FALSE(fs::exists(dir.path() / "home/ruvezuv-growth/demo/sub"));

    // The user's own calibration survives the next start.
    dir.write("home/ruvezuv-growth/demo/Riverbend.clb", "the user's calibration");
    fs::remove(dir.path() / "home/ruvezuv-growth/demo/GrowData.mdb");
    EXPECT_EQ(userDemoFolder((dir.path() / "shipped").string()), first);
    EXPECT_EQ(dir.read("home/ruvezuv-growth/demo/Riverbend.clb"), "the user's calibration");
    EXPECT_FALSE(fs::exists(dir.path() / "home/ruvezuv-growth/demo/GrowData.mdb"));
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path() / "home/ruvezuv-growth"))
        ++entries;
    EXPECT_EQ(entries, 1u);  // no temporary copy left behind
}

TEST(ProgramFiles, ACopyThatFailsIsReportedAndLeavesNoHalfMadeDemoFolder) {
    test::TempDir dir;
    ScopedEnv home("XDG_DATA_HOME", (dir.path() / "home").string());
    std::string error;
    EXPECT_EQ(userDemoFolder((dir.path() / "no-such-folder").string(), &error), "");
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(fs::exists(dir.path() / "home/ruvezuv-growth/demo"));
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path() / "home/ruvezuv-growth"))
        ++entries;
    EXPECT_EQ(entries, 0u);  // nothing a later start would take for a finished copy
}

TEST(ProgramFiles, TheReaderIsFoundByOverrideBesideTheProgramOrInLibexec) {
    test::TempDir dir;
    makeProgram(dir.path() / "build/app/ruvezuv-mdb-read");
    makeProgram(dir.path() / "prefix/libexec/ruvezuv-growth/ruvezuv-mdb-read");
    fs::create_directories(dir.path() / "prefix/bin");
    fs::create_directories(dir.path() / "none/bin");
    ScopedEnv none("RUVEZUV_MDB_READER", "");
    EXPECT_EQ(findReaderProgram((dir.path() / "build/app/").string()),
              (dir.path() / "build/app/ruvezuv-mdb-read").string());
    EXPECT_EQ(findReaderProgram((dir.path() / "prefix/bin/").string()),
              (dir.path() / "prefix/libexec/ruvezuv-growth/ruvezuv-mdb-read").string());
    EXPECT_EQ(findReaderProgram((dir.path() / "none/bin/").string()), "");
    ScopedEnv chosen("RUVEZUV_MDB_READER", "/opt/reader");
    EXPECT_EQ(findReaderProgram((dir.path() / "build/app/").string()), "/opt/reader");
}

}  // namespace
}  // namespace ruvezuv
