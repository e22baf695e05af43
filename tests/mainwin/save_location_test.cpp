#include <gtest/gtest.h>

#include <filesystem>

#include "mainwin/save_location.h"
#include "mainwin/selection.h"
#include "sample_location.h"

namespace ruvezuv {
namespace {

class SaveLocationTest : public ::testing::Test {
protected:
    void SetUp() override { test::fillSampleLocation(h); }
    FileChoice chosen(const std::string& name) { return {h.dir.folder() + name, name}; }
    bool exists(const std::string& name) { return std::filesystem::exists(h.dir.file(name)); }
    std::vector<ScriptedDialogs::Shown> inputs() {
        std::vector<ScriptedDialogs::Shown> out;
        for (const auto& s : h.dialogs.shown)
            if (s.kind == "input")
                out.push_back(s);
        return out;
    }
    test::LocationHarness h;
};

TEST_F(SaveLocationTest, SavesAllFourFilesAfterAskingForEachPath) {
    h.dir.write("Farm.stg", "old");
    h.state().DataFolder = "/somewhere/else/";
    h.dialogs.queueSave(chosen("Farm.clb"));
    for (int i = 0; i < 3; ++i)
        h.dialogs.queueInputDefault();
    SaveLocation(h.ctx);
    EXPECT_TRUE(h.dialogs.unexpected.empty());
    EXPECT_TRUE(h.dialogs.allAnswersUsed());
    EXPECT_TRUE(h.dialogs.messages.empty());

    ASSERT_FALSE(h.dialogs.shown.empty());
    EXPECT_EQ(h.dialogs.shown[0].kind, "save");
    EXPECT_EQ(h.dialogs.shown[0].title, "Save New Location");
    EXPECT_EQ(h.dialogs.shown[0].defaultAnswer, "Farm.clb");
    EXPECT_EQ(h.state().DataFolder, h.dir.folder());

    const std::string folder = h.dir.folder();
    const auto asked = inputs();
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0].text, "File Name is new " + folder + "Farm.clb");
    EXPECT_EQ(asked[1].text, "File Name exists, change to avoid writing over it " + folder + "Farm.stg");
    EXPECT_EQ(asked[2].text, "File Name is new " + folder + "Farm.dts");
    for (const auto& a : asked)
        EXPECT_EQ(a.title, "Change The File if needed");
    EXPECT_EQ(asked[0].defaultAnswer, folder + "Farm.clb");

    for (const char* name : {"Farm.clb", "Farm.stg", "Farm.cal", "Farm.dts"})
        EXPECT_TRUE(exists(name)) << name;
    EXPECT_EQ(h.dir.read("Farm.clb").substr(0, 6), "Farm\r\n");
    EXPECT_NE(h.dir.read("Farm.stg"), "old");
    EXPECT_EQ(h.model.RunSex, 0);
    EXPECT_EQ(h.state().LocationDietCount, 3);  // was 0: taken from the diet count
}

TEST_F(SaveLocationTest, NameTypedWithExtensionAndDietFileUnderTheBoxName) {
    h.form().Location.text = "Farm2";
    h.dialogs.queueSave(chosen("Barn.clb"));
    for (int i = 0; i < 3; ++i)
        h.dialogs.queueInputDefault();
    SaveLocation(h.ctx);
    for (const char* name : {"Barn.clb", "Barn.stg", "Barn.cal", "Farm2.dts"})
        EXPECT_TRUE(exists(name)) << name;
    EXPECT_FALSE(exists("Barn.clb.clb"));
    EXPECT_EQ(h.dir.read("Barn.clb").substr(0, 6), "Barn\r\n");
}

TEST_F(SaveLocationTest, CancelAndShortAnswersWriteNothingOfThatStep) {
    h.dialogs.queueSave(std::nullopt);
    SaveLocation(h.ctx);
    EXPECT_TRUE(h.files.written.empty());
    EXPECT_TRUE(h.dialogs.unexpected.empty());

    // An empty answer for the calibration file skips .clb, .stg and .cal; the diet file still follows,
    // and an answer of fewer than four characters skips it too.
    h.dialogs.queueSave(chosen("Farm.clb"));
    h.dialogs.queueInput("");
    h.dialogs.queueInput("x.d");
    SaveLocation(h.ctx);
    EXPECT_TRUE(h.files.written.empty());
    EXPECT_TRUE(h.dialogs.unexpected.empty());
    EXPECT_TRUE(h.dialogs.messages.empty());

    h.dialogs.queueSave(chosen("Farm.clb"));
    h.dialogs.queueInputDefault();
    h.dialogs.queueInput("abc");  // settings file skipped
    h.dialogs.queueInputDefault();
    SaveLocation(h.ctx);
    EXPECT_TRUE(exists("Farm.clb"));
    EXPECT_FALSE(exists("Farm.stg"));
    EXPECT_TRUE(exists("Farm.cal"));
    EXPECT_TRUE(exists("Farm.dts"));
}

TEST_F(SaveLocationTest, TypedPathsMoveTheDataFolderEitherSeparatorWorks) {
    std::filesystem::create_directory(h.dir.file("sub"));
    const std::string sub = h.dir.folder() + "sub";
    h.dialogs.queueSave(chosen("Farm.clb"));
    h.dialogs.queueInput(sub + "\\Other.clb");  // backslash: the data folder becomes sub/
    h.dialogs.queueInput(sub + "/Set.stg");     // the settings path is used as typed
    h.dialogs.queueInputDefault();
    SaveLocation(h.ctx);
    EXPECT_EQ(h.state().DataFolder, sub + "/");
    EXPECT_TRUE(exists("sub/Other.clb"));
    EXPECT_TRUE(exists("sub/Farm.cal"));
    EXPECT_TRUE(exists("sub/Farm.dts"));
    EXPECT_TRUE(exists("sub/Set.stg"));
    EXPECT_FALSE(exists("sub/Farm.clb"));
    EXPECT_TRUE(h.dialogs.messages.empty()) << h.dialogs.messages.front();
}

TEST_F(SaveLocationTest, TwoColonsDropTheTypedDriveLetter) {
    // A drive letter typed in front of a full path: the answer is cut to start one character before
    // its second colon. The write is made to fail so that no file lands outside the test folder.
    h.files.failingWrites = {"C:/data/Set.stg"};
    h.dialogs.queueInput("D:C:/data/Set.stg");
    EXPECT_FALSE(WriteSettingsFile(h.ctx, "Farm"));
    ASSERT_EQ(h.files.attempted, std::vector<std::string>{"C:/data/Set.stg"});

    h.files.attempted.clear();
    h.files.failingWrites = {"C:/data/Set.stg"};
    h.dialogs.queueInput("C:\\data\\Set.stg");  // one colon: kept whole, separators made "/"
    EXPECT_FALSE(WriteSettingsFile(h.ctx, "Farm"));
    EXPECT_EQ(h.files.attempted, std::vector<std::string>{"C:/data/Set.stg"});
}

TEST_F(SaveLocationTest, NamesHoldingTheExtensionAndBareSettingsNames) {
    // A name that already holds ".clb" is proposed as it is; a bare settings file name typed into its
    // prompt lands in the data folder.
    h.dialogs.queueInputDefault();
    h.dialogs.queueInput("Typed.stg");
    EXPECT_TRUE(WriteCalibrationFile(h.ctx, "ab.clb"));
    const auto asked = inputs();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].defaultAnswer, h.dir.folder() + "ab.clb");
    EXPECT_EQ(asked[1].defaultAnswer, h.dir.folder() + "ab.clb.stg");
    EXPECT_TRUE(exists("ab.clb"));
    EXPECT_TRUE(exists("Typed.stg"));
    EXPECT_TRUE(exists("ab.clb.cal"));
}

TEST_F(SaveLocationTest, AFileThatCannotBeWrittenIsReported) {
    const std::string folder = h.dir.folder();
    h.dir.write("Farm.clb", "previous calibration\r\n");
    h.files.failingWrites = {folder + "Farm.clb"};
    h.dialogs.queueSave(chosen("Farm.clb"));
    h.dialogs.queueInputDefault();
    h.dialogs.queueInputDefault();  // the diet file
    SaveLocation(h.ctx);
    ASSERT_EQ(h.dialogs.messages.size(), 1u);
    EXPECT_EQ(h.dialogs.messages[0], "Could not write the file " + folder +
                                         "Farm.clb: disk full. The Location was not saved completely.");
    EXPECT_EQ(h.dir.read("Farm.clb"), "previous calibration\r\n");
    // No settings or flock file beside a calibration file that is not there.
    EXPECT_FALSE(exists("Farm.stg"));
    EXPECT_FALSE(exists("Farm.cal"));
    EXPECT_TRUE(exists("Farm.dts"));

    h.dialogs.messages.clear();
    h.files.failingWrites = {folder + "Farm.dts"};
    h.dialogs.queueInputDefault();
    EXPECT_FALSE(WriteDietFile(h.ctx));
    ASSERT_EQ(h.dialogs.messages.size(), 1u);
    EXPECT_NE(h.dialogs.messages[0].find("Farm.dts"), std::string::npos);
}

TEST(AddList1Test, ListsLowerCaseClbNamesThenSearch) {
    test::LocationHarness h;
    h.form().Location.items = {"stale"};
    AddList1(h.ctx);
    EXPECT_EQ(h.form().Location.items, std::vector<std::string>{"SEARCH"});

    h.files.listing =
        std::vector<std::string>{"Farm.clb", "Farm.clb.bak", "Farm.CLB", "Zeta.clb", "a.clb.clb"};
    AddList1(h.ctx);
    EXPECT_EQ(h.form().Location.items, (std::vector<std::string>{"Farm", "Farm", "Zeta", "a", "SEARCH"}));
    EXPECT_EQ(h.form().Location.listIndex, -1);
}

TEST(AddList1Test, RealFolderListsOnlyMatchingFilesSortedByName) {
    test::LocationHarness h;
    for (const char* name : {"West.clb", "East.clb", "East.stg", "KDXList.txt", "Upper.CLB"})
        h.dir.write(name, "x");
    AddList1(h.ctx);
    EXPECT_EQ(h.form().Location.items, (std::vector<std::string>{"East", "West", "SEARCH"}));
}

}  // namespace
}  // namespace ruvezuv
