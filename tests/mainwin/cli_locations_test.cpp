#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>

#include "calibration_fixture.h"
#include "cli/cli.h"
#include "support/temp_dir.h"

namespace ruvezuv {
namespace {

struct CliRun {
    int code;
    std::string out;
    std::string err;
};

CliRun runCli(std::vector<std::string> args) {
    args.insert(args.begin(), "ruvezuv-cli");
    std::vector<const char*> argv;
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    std::ostringstream out, err;
    const int code = cli::runCli(static_cast<int>(argv.size()), argv.data(), out, err);
    return {code, out.str(), err.str()};
}

class LocationsCommand : public ::testing::Test {
protected:
    void SetUp() override {
        dir.write("Farm.clb", test::calibrationFile("Farm", " .797", 0, 0));
        dir.write("Barn.clb", test::calibrationFile("Barn", " .8", 0, 0));
        dir.write("Barn.stg", "not a calibration file");
    }
    test::TempDir dir;
};

TEST_F(LocationsCommand, ListsOneLocationPerLineAndReportsStartUpMessages) {
    const CliRun r = runCli({"locations", "--data", dir.path().string()});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "Barn\nFarm\n");
    EXPECT_NE(r.err.find("Could not find the " + dir.folder() + " GrowData.mdb"), std::string::npos) << r.err;
}

TEST_F(LocationsCommand, JsonHoldsFolderLocationsAndMessages) {
    const CliRun r = runCli({"locations", "--data", dir.path().string(), "--json"});
    ASSERT_EQ(r.code, 0) << r.err;
    const nlohmann::json j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["dataFolder"], dir.folder());
    EXPECT_EQ(j["locations"], (nlohmann::json{"Barn", "Farm"}));
    ASSERT_EQ(j["messages"].size(), 1u);
}

TEST(LocationsCommandErrors, MissingFolderIsAnError) {
    test::TempDir dir;
    const CliRun r = runCli({"locations", "--data", dir.folder() + "nowhere"});
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.out.empty());
    EXPECT_NE(r.err.find("nowhere"), std::string::npos);
}

TEST(LocationsCommandErrors, AFolderWithoutLocationsListsNothing) {
    test::TempDir dir;
    const CliRun r = runCli({"locations", "--data", dir.path().string()});
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.out.empty());
}

}  // namespace
}  // namespace ruvezuv
