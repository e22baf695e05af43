// ruvezuv-cli db create / tables / dump, in-process with the streams in strings.
#include <gtest/gtest.h>

#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/cli.h"
#include "mdb_test_util.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace ruvezuv {
namespace {

struct CliResult {
    int code;
    std::string out;
    std::string err;
};

CliResult cli(std::vector<std::string> args) {
    args.insert(args.begin(), "ruvezuv-cli");
    std::vector<const char*> argv;
    for (const auto& a : args)
        argv.push_back(a.c_str());
    std::ostringstream out, err;
    const int code = cli::runCli(static_cast<int>(argv.size()), argv.data(), out, err);
    return {code, out.str(), err.str()};
}

class DbCommand : public ::testing::Test {
protected:
    void SetUp() override {
        dir.write("diets.csv",
                  "Location:text,Diet:long,Energy:double\n"
                  "\"Riverbend\",1,3000\n"
                  "\"Hill \"\"crest\"\", north\",2,3100.25\n"
                  ",,\n"
                  "\"\",3,0.1\n");
        dir.write("other.csv", "x:double\n-2.5e-7\n");
    }
    std::string db() const { return dir.file("out.mdb").string(); }
    CliResult create() {
        return cli({"db", "create", db(), "DietInfo=" + dir.file("diets.csv").string(),
                    "Other Table=" + dir.file("other.csv").string()});
    }
    test::TempDir dir;
};

TEST_F(DbCommand, CreateThenListAndDump) {
    const CliResult made = create();
    ASSERT_EQ(made.code, 0) << made.err;
    const CliResult tables = cli({"db", "tables", db()});
    ASSERT_EQ(tables.code, 0) << tables.err;
    EXPECT_EQ(tables.out, "DietInfo\nOther Table\n");

    const CliResult dump = cli({"db", "dump", db(), "DietInfo"});
    ASSERT_EQ(dump.code, 0) << dump.err;
    EXPECT_EQ(dump.out,
              "Location,Diet,Energy\n"
              "\"Riverbend\",1,3000\n"
              "\"Hill \"\"crest\"\", north\",2,3100.25\n"
              "null,null,null\n"
              "\"\",3,0.1\n");
    // The name as the import gives it, with a trailing blank.
    EXPECT_EQ(cli({"db", "dump", db(), "Other Table "}).out, "x\n-2.5e-07\n");
}

TEST_F(DbCommand, JsonDumpKeepsNullsAndEveryBit) {
    ASSERT_EQ(create().code, 0);
    const CliResult dump = cli({"db", "dump", db(), "DietInfo", "--json"});
    ASSERT_EQ(dump.code, 0) << dump.err;
    const auto j = nlohmann::json::parse(dump.out);
    EXPECT_EQ(j["table"], "DietInfo");
    EXPECT_EQ(j["columns"], nlohmann::json({"Location", "Diet", "Energy"}));
    ASSERT_EQ(j["rows"].size(), 4u);
    EXPECT_EQ(j["rows"][1][0], "Hill \"crest\", north");
    EXPECT_EQ(j["rows"][1][2].get<double>(), 3100.25);
    EXPECT_TRUE(j["rows"][2][0].is_null() && j["rows"][2][1].is_null() && j["rows"][2][2].is_null());
    EXPECT_EQ(j["rows"][3][0], "");
    EXPECT_EQ(j["rows"][3][2].get<double>(), 0.1);
    EXPECT_TRUE(j["rows"][0][1].is_number_integer());
}

TEST_F(DbCommand, CreateIsByteReproducible) {
    ASSERT_EQ(create().code, 0);
    const std::string first = test::readBytes(db());
    ASSERT_EQ(create().code, 0);
    EXPECT_EQ(test::readBytes(db()), first);
}

TEST_F(DbCommand, ErrorsGoToStderrWithAnExitCode) {
    dir.write("bad.csv", "a:long\n1.5\n");
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{"db", "create", db(), "NoEquals"}, "Expected TABLE=FILE.csv"},
        {{"db", "create", db(), "T=" + dir.file("absent.csv").string()}, "Cannot read"},
        {{"db", "create", db(), "T=" + dir.file("bad.csv").string()}, "is not a long integer"},
        {{"db", "create", db(), "T=" + dir.file("other.csv").string(), "t=" + dir.file("other.csv").string()},
         "given twice"},
        {{"db", "tables", dir.file("absent.mdb").string()}, "does not exist"},
        {{"db", "dump", dir.file("diets.csv").string(), "T"}, "is not an Access database"},
    };
    // Input that cannot be used exits 2, as for every command.
    for (const Case& c : cases) {
        const CliResult r = cli(c.args);
        EXPECT_EQ(r.code, 2) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
    EXPECT_FALSE(std::filesystem::exists(db()));  // a refused create writes nothing
    ASSERT_EQ(create().code, 0);
    const CliResult missing = cli({"db", "dump", db(), "Nope"});
    EXPECT_EQ(missing.code, 2);
    EXPECT_NE(missing.err.find("no table \"Nope\""), std::string::npos) << missing.err;
    // A database that cannot be written is a create that did not complete.
    const CliResult unwritable = cli({"db", "create", dir.file("no-such-folder/x.mdb").string(),
                                      "DietInfo=" + dir.file("diets.csv").string()});
    EXPECT_EQ(unwritable.code, 1);
    EXPECT_NE(unwritable.err.find("Cannot write"), std::string::npos) << unwritable.err;
}

// Every real Access-made file and every shipped database can be listed and dumped.
TEST(DbCommandOnRealFiles, TablesAndDumpWorkOnEverySampleAndShippedFile) {
    std::vector<std::string> files = test::sampleFiles();
    if (files.empty())
        std::cout << "[ NOTE ] no real Access files in " << test::samplesDir() << "; shipped files only\n";
    for (const char* shipped :
         {"DataEnzyme.mdb", "demo/DataEnzyme.mdb", "demo/GrowData.mdb", "demo/RuvezuvGrowthInterface.mdb"})
        files.push_back(std::string(RUVEZUV_DATA_DIR "/") + shipped);
    for (const std::string& file : files) {
        const CliResult tables = cli({"db", "tables", file});
        ASSERT_EQ(tables.code, 0) << file << ": " << tables.err;
        std::istringstream names(tables.out);
        std::string name;
        int count = 0;
        while (std::getline(names, name)) {
            ++count;
            const CliResult dump = cli({"db", "dump", file, name, "--json"});
            ASSERT_EQ(dump.code, 0) << file << " " << name << ": " << dump.err;
            EXPECT_TRUE(nlohmann::json::parse(dump.out)["rows"].is_array());
        }
        EXPECT_GT(count, 0) << file;
    }
}

// A shipped database with a zeroed data page: db dump and the start-up on a data folder holding it say
// which table lost how many rows, and dump fails.
TEST(DbCommandOnDamagedFiles, AZeroedDataPageIsReportedWithTheRowCount) {
    test::TempDir dir;
    std::string enzymes = test::readBytes(RUVEZUV_DATA_DIR "/DataEnzyme.mdb");
    enzymes.replace(6 * 4096, 4096, 4096, '\0');
    test::writeBytes(dir.file("DataEnzyme.mdb").string(), enzymes);
    const CliResult dump = cli({"db", "dump", dir.file("DataEnzyme.mdb").string(), "Table1"});
    EXPECT_EQ(dump.code, 2);
    EXPECT_EQ(dump.out, "");
    EXPECT_NE(dump.err.find("table \"Table1\": rows 0 of 15 could be read"), std::string::npos) << dump.err;

    std::string grow = test::readBytes(RUVEZUV_DATA_DIR "/demo/GrowData.mdb");
    grow.replace(8 * 4096, 4096, 4096, '\0');
    test::writeBytes(dir.file("GrowData.mdb").string(), grow);
    const CliResult start = cli({"locations", "--data", dir.folder()});
    EXPECT_NE(start.err.find("table \"DietInfo\": rows 0 of 10 could be read"), std::string::npos)
        << start.err;
}

}  // namespace
}  // namespace ruvezuv
