#include <gtest/gtest.h>

#include <filesystem>

#include "calibration_fixture.h"
#include "main_window_fixture.h"
#include "mainwin/selection.h"
#include "mainwin/startup.h"

namespace ruvezuv {
namespace {

class SelectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.dir.write("Farm.clb", test::calibrationFile("Farm", " .797", 12, 13));
        h.dir.write("Young.clb", test::calibrationFile("Young", " 0", 0, 0));
    }
    void start() {
        StartUp(h.ctx);
        // The message of the missing GrowData.mdb.
        h.dialogs.messages.clear();
        h.dialogs.shown.clear();
    }
    void choose(const std::string& entry) {
        ComboBox& box = h.form().locationChoice;
        const int i = box.findExact(entry);
        ASSERT_GE(i, 0) << entry;
        box.select(i);
        SelectLocation(h.ctx);
    }
    static std::vector<std::string> list(std::initializer_list<const char*> names) {
        return std::vector<std::string>(names.begin(), names.end());
    }
    test::MainWindowHarness h;
};

TEST_F(SelectionTest, StartUpListsTheLocationsThenSearch) {
    start();
    EXPECT_EQ(h.form().locationChoice.items, list({"Farm", "Young", "SEARCH"}));
}

TEST_F(SelectionTest, SelectingLoadsTheLocationAndResetsTheWindow) {
    start();
    h.model.WeekTemperature.fill(31);
    h.model.WeekReferenceTemperature.fill(31);
    h.state().CalcDone = true;
    h.grid().setText(0, 0, "changed");
    choose("Farm");
    EXPECT_TRUE(h.dialogs.messages.empty());
    EXPECT_EQ(h.state().CalibrationFileName, "Farm.clb");
    EXPECT_EQ(h.state().LocationName, "Farm");
    EXPECT_TRUE(h.state().LocationReady);
    EXPECT_FALSE(h.state().CalcDone);
    EXPECT_DOUBLE_EQ(h.model.GrowthCurve[1][1], 0.797);
    EXPECT_EQ(h.form().maleBreedChoice.text, "Ross 308");
    EXPECT_EQ(h.form().femaleBreedChoice.text, "Ross 708");
    EXPECT_EQ(h.grid().text(0, 0), "Diet Type");
    const double weeks[16] = {0, 35, 29, 23, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20};
    for (std::size_t w = 1; w <= 15; ++w) {
        EXPECT_EQ(h.model.WeekReferenceTemperature[w], weeks[w]) << "week " << w;
        EXPECT_EQ(h.model.WeekTemperature[w], weeks[w]) << "week " << w;
    }
    // Calibrated: the calculation is the next step.
    EXPECT_EQ(h.form().calculateButton.backColour, kPressNext);
    EXPECT_NE(h.form().calibrateButton.backColour, kPressNext);
}

TEST_F(SelectionTest, AnUncalibratedLocationPointsToCalibration) {
    start();
    choose("Young");
    EXPECT_EQ(h.model.GrowthCurve[1][1], 0);
    EXPECT_EQ(h.form().calibrateButton.backColour, kPressNext);
    EXPECT_NE(h.form().calculateButton.backColour, kPressNext);
}

TEST_F(SelectionTest, SelectingTwiceLeavesFifteenBreedNames) {
    start();
    choose("Farm");
    choose("Farm");
    EXPECT_EQ(h.form().maleBreedChoice.items.size(), 15u);
    EXPECT_EQ(h.form().femaleBreedChoice.items.size(), 15u);
    EXPECT_EQ(h.form().maleBreedChoice.items.front(), "General");
    EXPECT_EQ(h.form().femaleBreedChoice.items.back(), "Arbor Acres Plus");
}

TEST_F(SelectionTest, TypingANewNameAndLeavingLoadsNothing) {
    start();
    h.state().CalcDone = true;
    h.form().locationChoice.text = "NewFarm";
    LocationTextEdited(h.ctx);
    EXPECT_FALSE(h.state().CalcDone);
    EXPECT_EQ(h.form().locationChoice.listIndex, -1);
    LocationLostFocus(h.ctx);
    EXPECT_EQ(h.state().LocationName, "");
    EXPECT_FALSE(h.state().LocationReady);
    EXPECT_EQ(h.model.GrowthCurve[1][0], 0);
    EXPECT_EQ(h.form().calibrateButton.backColour, kPressNext);
    EXPECT_TRUE(h.dialogs.messages.empty());
}

TEST_F(SelectionTest, TypingAListedNameAndLeavingLoadsIt) {
    start();
    h.form().locationChoice.text = "Farm";
    LocationTextEdited(h.ctx);
    LocationLostFocus(h.ctx);
    EXPECT_EQ(h.state().LocationName, "Farm");
    EXPECT_DOUBLE_EQ(h.model.GrowthCurve[1][1], 0.797);
}

TEST_F(SelectionTest, LeavingTheBoxKeepsUnsavedEditsOfTheShownLocation) {
    start();
    choose("Farm");
    h.grid().setText(4, 1, "3333");
    LocationLostFocus(h.ctx);
    EXPECT_EQ(h.grid().text(4, 1), "3333");
}

TEST_F(SelectionTest, InsertedNameComesFirstAndIsSelected) {
    start();
    h.dir.write("Trial1.clb", test::calibrationFile("Trial1", " .88", 1, 2));
    InsertLocation(h.ctx, "Trial1");
    EXPECT_EQ(h.form().locationChoice.items, list({"Trial1", "Farm", "Young", "SEARCH"}));
    EXPECT_EQ(h.form().locationChoice.listIndex, 0);
    EXPECT_EQ(h.form().locationChoice.text, "Trial1");
    EXPECT_TRUE(h.state().LocationReady);
    EXPECT_EQ(h.state().LocationName, "Trial1");
    EXPECT_DOUBLE_EQ(h.model.GrowthCurve[1][1], 0.88);
}

TEST_F(SelectionTest, InsertedNewNameWithoutFilesIsSelectedQuietlyAndKeepsTheTable) {
    start();
    choose("Farm");
    h.grid().setText(4, 1, "3210");  // what an import has put into the table
    h.form().calibrateButton.backColour = kButtonFace;
    const double maleC = h.model.GrowthCurve[1][1];
    InsertLocation(h.ctx, "BrandNew");
    EXPECT_TRUE(h.dialogs.messages.empty());
    EXPECT_EQ(h.form().locationChoice.items.front(), "BrandNew");
    EXPECT_EQ(h.form().locationChoice.text, "BrandNew");
    EXPECT_EQ(h.state().LocationName, "BrandNew");
    EXPECT_TRUE(h.state().LocationReady);
    EXPECT_FALSE(h.state().CalcDone);
    EXPECT_EQ(h.grid().text(4, 1), "3210");
    // Nothing was read: the growth curve in force stays, and with it the colour of the next step.
    EXPECT_EQ(h.model.GrowthCurve[1][1], maleC);
    EXPECT_EQ(h.model.WeekTemperature[1], 35.0);
}

TEST_F(SelectionTest, InsertingBeyondTwentyNamesKeepsThemAll) {
    start();
    for (int i = 1; i <= 25; ++i)
        h.form().locationChoice.items.insert(h.form().locationChoice.items.begin(), "L" + std::to_string(i));
    InsertLocation(h.ctx, "Imported");
    ASSERT_EQ(h.form().locationChoice.items.size(), 29u);
    EXPECT_EQ(h.form().locationChoice.items[0], "Imported");
    EXPECT_EQ(h.form().locationChoice.items[1], "L25");
    EXPECT_EQ(h.form().locationChoice.items.back(), "SEARCH");
    EXPECT_TRUE(h.state().LocationReady);
}

TEST_F(SelectionTest, AnUnreadableLocationKeepsTheWindowAsItWas) {
    start();
    choose("Farm");
    std::filesystem::remove(h.dir.file("Young.clb"));
    h.form().calculateButton.backColour = kButtonFace;
    choose("Young");
    EXPECT_EQ(h.dialogs.messages.size(), 1u);
    EXPECT_EQ(h.state().LocationName, "Farm");
    EXPECT_DOUBLE_EQ(h.model.GrowthCurve[1][1], 0.797);
    EXPECT_NE(h.form().calibrateButton.backColour, kPressNext);
}

TEST_F(SelectionTest, SearchOpensAnotherFolderAndSelectsTheChosenLocation) {
    start();
    const std::string firstFolder = h.dir.folder();
    std::filesystem::create_directory(h.dir.file("other"));
    h.dir.write("other/Barn.clb", test::calibrationFile("Barn", " .9", 3, 4));
    h.dir.write("other/Acre.clb", test::calibrationFile("Acre", " .95", 3, 4));
    const std::string barn = firstFolder + "other/Barn.clb";
    h.dialogs.queueOpen(FileChoice{barn, "Barn.clb"});
    choose("SEARCH");
    ASSERT_EQ(h.dialogs.shown.size(), 1u);
    EXPECT_EQ(h.dialogs.shown[0].kind, "open");
    EXPECT_EQ(h.dialogs.shown[0].title, "Calibration File");
    EXPECT_EQ(h.dialogs.shown[0].defaultAnswer, "*.clb");
    EXPECT_EQ(h.state().DataFolder, firstFolder + "other/");
    EXPECT_EQ(h.form().locationChoice.items, list({"Acre", "Barn", "SEARCH"}));
    EXPECT_EQ(h.form().locationChoice.text, "Barn");
    EXPECT_EQ(h.state().LocationName, "Barn");
    EXPECT_DOUBLE_EQ(h.model.GrowthCurve[1][1], 0.9);
    EXPECT_EQ(h.form().maleBreedChoice.text, "Cobb 700");

    // The start folder was fixed at the first search; a cancelled search changes nothing.
    h.dialogs.queueOpen(std::nullopt);
    choose("SEARCH");
    EXPECT_EQ(h.state().DataFolder, firstFolder + "other/");
    EXPECT_EQ(h.form().locationChoice.items, list({"Acre", "Barn", "SEARCH"}));
    EXPECT_EQ(h.state().LocationName, "Barn");
    EXPECT_DOUBLE_EQ(h.model.GrowthCurve[1][1], 0.9);
    EXPECT_EQ(h.form().locationChoice.text, "Barn");
    EXPECT_EQ(h.form().locationChoice.listIndex, 1);
    EXPECT_TRUE(h.dialogs.unexpected.empty());
    EXPECT_EQ(h.state().SearchStartFolder, firstFolder);
}

TEST_F(SelectionTest, LeavingTheBoxNeverStartsASearch) {
    start();
    choose("Farm");
    ComboBox& box = h.form().locationChoice;
    box.select(box.findExact("SEARCH"));
    LocationLostFocus(h.ctx);
    EXPECT_TRUE(h.dialogs.shown.empty());
    EXPECT_EQ(h.state().LocationName, "Farm");
}

TEST_F(SelectionTest, SearchAcceptsABackslashPath) {
    start();
    std::filesystem::create_directory(h.dir.file("w"));
    h.dir.write("w/Shed.clb", test::calibrationFile("Shed", " .91", 0, 0));
    std::string path = h.dir.folder() + "w\\Shed.clb";
    h.dialogs.queueOpen(FileChoice{path, "Shed.clb"});
    SearchLocation(h.ctx);
    EXPECT_EQ(h.state().DataFolder, h.dir.folder() + "w/");
    EXPECT_EQ(h.state().LocationName, "Shed");
    EXPECT_DOUBLE_EQ(h.model.GrowthCurve[1][1], 0.91);
}

TEST_F(SelectionTest, NutrientListIsReadOnlyForALocationWithItsListFile) {
    // Position 2 (the energy row), written as a print item padded to column 15.
    h.dir.write("KDXList.txt", " 2            101 ME Poultry\r\n");
    h.dir.write("KDX.clb", test::calibrationFile("KDX", " .797", 0, 0));
    start();
    choose("Farm");
    EXPECT_EQ(h.grid().text(4, 0), "Energy");
    choose("KDX");
    EXPECT_EQ(h.grid().text(4, 0), "101 ME Poultry");
    EXPECT_EQ(h.state().KdxNutrientNumber[2], 101);
}

TEST(ImportQuestion, YesOpensTheImportWindowNoDoesNothing) {
    test::MainWindowHarness h;
    h.dialogs.queueYesNo(false);
    h.dialogs.queueYesNo(true);
    ImportClicked(h.ctx);
    EXPECT_TRUE(h.windows.opened.empty());
    ImportClicked(h.ctx);
    EXPECT_EQ(h.windows.opened, std::vector<std::string>{"import"});
    ASSERT_EQ(h.dialogs.shown.size(), 2u);
    EXPECT_EQ(h.dialogs.shown[0].text, kImportQuestion);
    EXPECT_TRUE(h.dialogs.unexpected.empty());
}

}  // namespace
}  // namespace ruvezuv
