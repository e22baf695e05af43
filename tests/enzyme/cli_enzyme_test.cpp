#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/cli_run.h"
#include "numfmt/numfmt.h"
#include "support/test_paths.h"

namespace ruvezuv::test {
namespace {

const std::string kDemo = std::string(RUVEZUV_DATA_DIR) + "/demo";

std::vector<std::string> enzymeArgs() {
    return {"enzyme",        "--data",       kDemo,         "--location",   "Riverbend",  "--enzyme",
            "Demo Xylanase", "--ingredient", "Wheat=20,25", "--ingredient", "Corn=40,35", "--json"};
}

#if RUVEZUV_ENZYME_EDITION

// Improvement column `column` (0-based, 3 = energy) of an enzyme's ingredient in the CSV the shipped
// DataEnzyme.mdb is built from.
double csvImprovement(const std::string& enzyme, const std::string& ingredient, int column) {
    std::ifstream in(std::string(RUVEZUV_DATA_DIR) + "/db/DataEnzyme/Table1.csv");
    std::string line;
    const std::string key = "\"" + enzyme + "\",\"" + ingredient + "\",";
    while (std::getline(in, line)) {
        if (line.find(key) == std::string::npos)
            continue;
        std::stringstream fields(line);
        std::string field;
        for (int c = 0; c <= column; ++c)
            std::getline(fields, field, ',');
        return field.empty() ? 0 : std::stod(field);
    }
    ADD_FAILURE() << "no record " << key;
    return 0;
}

TEST(EnzymeCommand, AddsTheImprovementsWeightedByTheRatesAndCalculatesAgain) {
    const CliRun run = runCliArgs(enzymeArgs());
    ASSERT_EQ(run.code, 0) << run.err;
    const nlohmann::json j = nlohmann::json::parse(run.out);
    EXPECT_EQ(j["control"]["outcome"], "completed");
    EXPECT_EQ(j["withEnzyme"]["outcome"], "completed");
    const double wheat = csvImprovement("Demo Xylanase", "Wheat", 3);
    const double corn = csvImprovement("Demo Xylanase", "Corn", 3);
    const double rates[2][2] = {{20, 40}, {25, 35}};
    for (int d = 0; d < 2; ++d) {
        const double before = LeadingNumber(j["control"]["dietTable"][d][4].get<std::string>());
        const double after = LeadingNumber(j["withEnzyme"]["dietTable"][d][4].get<std::string>());
        const double expected = before + rates[d][0] * wheat / 100 + rates[d][1] * corn / 100;
        EXPECT_NEAR(after, expected, 0.5) << "diet " << d + 1;  // energy is shown without decimals
    }
    // Diet 3 has no inclusion rates: its energy is unchanged.
    EXPECT_EQ(j["control"]["dietTable"][2][4], j["withEnzyme"]["dietTable"][2][4]);
    EXPECT_NE(j["control"]["FinalAge"], j["withEnzyme"]["FinalAge"]);
}

TEST(EnzymeCommand, ARunOnTheChangedDietsThatDoesNotCompleteFailsTheCommand) {
    // Negative inclusion rates take the energy of diets 1 and 2 far below anything a bird can grow on.
    std::vector<std::string> args = enzymeArgs();
    args[8] = "Wheat=-1500,-1500";
    args[10] = "Corn=-1500,-1500";
    const CliRun run = runCliArgs(args);
    EXPECT_EQ(run.code, 1) << run.out;
    const nlohmann::json j = nlohmann::json::parse(run.out);
    EXPECT_EQ(j["control"]["outcome"], "completed");
    EXPECT_EQ(j["withEnzyme"]["outcome"], "not completed");
    const double before = LeadingNumber(j["control"]["dietTable"][0][4].get<std::string>());
    const double expected = before + -1500 * csvImprovement("Demo Xylanase", "Wheat", 3) / 100 +
                            -1500 * csvImprovement("Demo Xylanase", "Corn", 3) / 100;
    EXPECT_NEAR(LeadingNumber(j["withEnzyme"]["dietTable"][0][4].get<std::string>()), expected, 0.5);
}

TEST(EnzymeCommand, MessageBoxTextsGoToStandardError) {
    std::vector<std::string> args = enzymeArgs();
    args[8] = "Wheat=-1500,-1500";
    args[10] = "Corn=-1500,-1500";
    const nlohmann::json j = nlohmann::json::parse(runCliArgs(args).out);
    ASSERT_FALSE(j["messages"].empty());
    args.pop_back();  // the text report
    const CliRun text = runCliArgs(args);
    EXPECT_EQ(text.out.find("Message"), std::string::npos) << text.out;
    for (const auto& m : j["messages"])
        EXPECT_NE(text.err.find(m.get<std::string>() + "\n"), std::string::npos) << text.err;
}

TEST(EnzymeCommand, UnknownEnzymeOrIngredientIsRefused) {
    std::vector<std::string> args = enzymeArgs();
    args[6] = "No Such Enzyme";
    const CliRun run = runCliArgs(args);
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.err.find("Demo Phytase"), std::string::npos) << run.err;

    args = enzymeArgs();
    args[8] = "Sawdust=10";
    EXPECT_EQ(runCliArgs(args).code, 2);
}

#else

TEST(EnzymeCommand, BelongsToTheEnzymeEditionOnly) {
    const CliRun run = runCliArgs(enzymeArgs());
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.err.find("enzyme edition"), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty());
}

#endif

}  // namespace
}  // namespace ruvezuv::test
