#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <sstream>

#include "cli_run.h"
#include "model/demo_flock.h"
#include "model/simulation.h"

namespace ruvezuv {
namespace {

class NullSink : public MessageSink {
public:
    void showMessage(const std::string&) override {}
};

std::unique_ptr<ModelState> demoRun() {
    auto m = std::make_unique<ModelState>();
    SetUpDemonstrationFlock(*m);
    NullSink sink;
    static_cast<void>(RunSimulation(*m, sink));
    return m;
}

TEST(CliDemo, PrintsOneRowPerDayAndTheSummary) {
    const auto r = test::runCliArgs({"demo"});
    ASSERT_EQ(r.code, 0) << r.err;
    const auto m = demoRun();
    EXPECT_NE(r.out.find("Ross 308"), std::string::npos);
    EXPECT_NE(r.out.find("Feed:gain"), std::string::npos);
    EXPECT_NE(r.out.find("Run summary"), std::string::npos);

    // Rows from day 0 to the last day, each starting with its day number.
    std::istringstream lines(r.out);
    std::string line;
    int expectedDay = 0;
    bool inTable = false;
    while (std::getline(lines, line)) {
        if (line.rfind(" Day", 0) == 0) {
            inTable = true;
            continue;
        }
        if (inTable && line.empty()) {
            break;
        }
        if (inTable) {
            EXPECT_EQ(std::stoi(line.substr(0, 4)), expectedDay) << line;
            ++expectedDay;
        }
    }
    EXPECT_EQ(expectedDay, m->FinalDay + 1);
    char age[32];
    std::snprintf(age, sizeof age, "%.2f", m->FinalAge);
    EXPECT_NE(r.out.find(std::string("Age at target, days      ") + age), std::string::npos);
}

TEST(CliDemo, JsonCarriesTheSummaryAndDailyArraysExactly) {
    const auto r = test::runCliArgs({"demo", "--json"});
    ASSERT_EQ(r.code, 0) << r.err;
    const auto j = nlohmann::json::parse(r.out);
    const auto m = demoRun();
    const auto& s = j.at("summary");
    EXPECT_EQ(s.at("FinalAge").get<double>(), m->FinalAge);
    EXPECT_EQ(s.at("FeedToGain").get<double>(), m->FeedToGain);
    EXPECT_EQ(s.at("FinalWeightKg").get<double>(), 2.5);
    EXPECT_EQ(s.at("FinalDay").get<int>(), m->FinalDay);
    EXPECT_EQ(s.at("RunFailed").get<int>(), 0);
    EXPECT_EQ(s.at("DietFeedEaten").size(), 3u);

    const auto& daily = j.at("daily");
    const std::size_t days = static_cast<std::size_t>(m->FinalDay) + 1;
    for (int sex = 0; sex <= 2; ++sex) {
        const auto& bw = daily.at("BodyWeight").at(static_cast<std::size_t>(sex));
        ASSERT_EQ(bw.size(), days);
        for (std::size_t d = 0; d < days; ++d) {
            EXPECT_EQ(bw[d].get<double>(), m->BodyWeight[sex][d]) << sex << " " << d;
            EXPECT_EQ(daily.at("FeedIntake")[static_cast<std::size_t>(sex)][d].get<double>(),
                      m->FeedIntake[sex][d]);
        }
    }
    // The last cumulative feed:gain is the feed eaten over the final weight.
    const auto& fcr = daily.at("CumulativeFeedToGain");
    ASSERT_EQ(fcr.size(), days);
    EXPECT_NEAR(fcr[days - 1].get<double>(), m->FeedIntake[0][kTotalsDay] / 2.5, 1e-12);
    EXPECT_TRUE(j.at("messages").empty());
}

TEST(CliDemo, HelpDescribesTheCommand) {
    const auto r = test::runCliArgs({"--help"});
    EXPECT_NE(r.out.find("demo"), std::string::npos);
    const auto d = test::runCliArgs({"demo", "--help"});
    EXPECT_NE(d.out.find("--json"), std::string::npos);
}

}  // namespace
}  // namespace ruvezuv
