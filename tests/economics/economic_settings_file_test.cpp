#include <gtest/gtest.h>

#include <filesystem>

#include "economics/economic_settings_file.h"
#include "location/location_files.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace ruvezuv {
namespace {

EconomicSettings farmSettings() {
    EconomicSettings s;
    s.chickCost = 0.47;
    s.livePricePerKg = 1.0 / 3;  // every digit must survive
    s.carcassPricePerKg = 2.65;
    s.carcassYieldPercent = 71.5;
    s.breastMeatPricePerKg = 5.9;
    s.breastMeatYieldPercent = 96;
    s.mortalityPercent = 3.2;
    s.stockingDensityKgPerM2 = 36;
    s.daysBetweenFlocks = 12;
    s.fixedCostPerM2Year = 24.5;
    s.otherVariableCostPerBird = 0.13;
    return s;
}

void expectSame(const EconomicSettings& a, const EconomicSettings& b) {
    EXPECT_EQ(a.chickCost, b.chickCost);
    EXPECT_EQ(a.livePricePerKg, b.livePricePerKg);
    EXPECT_EQ(a.carcassPricePerKg, b.carcassPricePerKg);
    EXPECT_EQ(a.carcassYieldPercent, b.carcassYieldPercent);
    EXPECT_EQ(a.breastMeatPricePerKg, b.breastMeatPricePerKg);
    EXPECT_EQ(a.breastMeatYieldPercent, b.breastMeatYieldPercent);
    EXPECT_EQ(a.mortalityPercent, b.mortalityPercent);
    EXPECT_EQ(a.stockingDensityKgPerM2, b.stockingDensityKgPerM2);
    EXPECT_EQ(a.daysBetweenFlocks, b.daysBetweenFlocks);
    EXPECT_EQ(a.fixedCostPerM2Year, b.fixedCostPerM2Year);
    EXPECT_EQ(a.otherVariableCostPerBird, b.otherVariableCostPerBird);
}

TEST(EconomicSettingsFile, TextReadsBackToTheSameSettings) {
    const EconomicSettings s = farmSettings();
    Result<EconomicSettings> back = ParseEconomicSettings(EconomicSettingsText(s));
    ASSERT_TRUE(back.ok()) << back.error();
    expectSame(*back, s);

    // Optional prices left out come back as not set, not as 0.
    Result<EconomicSettings> plain = ParseEconomicSettings(EconomicSettingsText(EconomicSettings{}));
    ASSERT_TRUE(plain.ok());
    EXPECT_FALSE(plain->carcassPricePerKg);
    EXPECT_FALSE(plain->breastMeatPricePerKg);
    EXPECT_NE(EconomicSettingsText(EconomicSettings{}).find("Carcass price per kg,\r\n"), std::string::npos);
}

TEST(EconomicSettingsFile, ASettingMissingFromTheFileKeepsItsDefaultAndACommaIsADecimalSign) {
    Result<EconomicSettings> s = ParseEconomicSettings("Chick cost,0,52\nMortality %, 2.5 \n");
    ASSERT_TRUE(s.ok()) << s.error();
    EXPECT_EQ(s->chickCost, 0.52);
    EXPECT_EQ(s->mortalityPercent, 2.5);
    EXPECT_EQ(s->livePricePerKg, EconomicSettings{}.livePricePerKg);
}

TEST(EconomicSettingsFile, DamagedTextIsRefusedWithTheLineNamed) {
    const struct {
        const char* text;
        const char* words;
    } cases[] = {
        {"Chick cost,0.5\nChick price,0.4\n", "line 2"},   {"Chick cost,abc\n", "not a number"},
        {"Chick cost\n", "not a known setting"},           {"Mortality %,120\n", "mortality"},
        {"Breast meat price per kg,5\n", "carcass price"}, {"Chick cost,,\n", "not a number"},
    };
    for (const auto& c : cases) {
        Result<EconomicSettings> s = ParseEconomicSettings(c.text);
        ASSERT_FALSE(s.ok()) << c.text;
        EXPECT_NE(s.error().find(c.words), std::string::npos) << c.text << " -> " << s.error();
    }
}

// A Location keeps its own economics through a save and a read; a Location without the file gets
// the defaults, never the values of one read before it; a damaged file refuses the Location.
TEST(EconomicSettingsFile, EachLocationReadsAndWritesItsOwnSettings) {
    test::TempDir dir;
    for (const char* ext : {".clb", ".stg", ".cal", ".dts"}) {
        std::filesystem::copy_file(std::string(RUVEZUV_DATA_DIR) + "/demo/Riverbend" + ext,
                                   dir.file(std::string("Riverbend") + ext));
        std::filesystem::copy_file(std::string(RUVEZUV_DATA_DIR) + "/demo/Hillcrest" + ext,
                                   dir.file(std::string("Hillcrest") + ext));
    }
    LocalFileSystem files;
    Result<Location> river = ReadLocation(files, dir.folder(), "Riverbend");
    ASSERT_TRUE(river.ok()) << river.error();
    expectSame(river->economics, EconomicSettings{});

    river->economics = farmSettings();
    ASSERT_EQ(WriteLocation(files, dir.folder(), *river), "");
    EXPECT_TRUE(files.fileExists(dir.folder() + "Riverbend.eco"));
    EXPECT_FALSE(files.fileExists(dir.folder() + "Hillcrest.eco"));

    Result<Location> hill = ReadLocation(files, dir.folder(), "Hillcrest");
    ASSERT_TRUE(hill.ok());
    expectSame(hill->economics, EconomicSettings{});
    Result<Location> riverAgain = ReadLocation(files, dir.folder(), "Riverbend");
    ASSERT_TRUE(riverAgain.ok());
    expectSame(riverAgain->economics, farmSettings());

    dir.write("Hillcrest.eco", "Chick cost,free\r\n");
    Result<Location> damaged = ReadLocation(files, dir.folder(), "Hillcrest");
    ASSERT_FALSE(damaged.ok());
    EXPECT_NE(damaged.error().find("Hillcrest.eco"), std::string::npos);
    EXPECT_EQ(dir.read("Hillcrest.eco"), "Chick cost,free\r\n");
}

}  // namespace
}  // namespace ruvezuv
