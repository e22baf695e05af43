// ruvezuv-cli demo: one growth run of the built-in demonstration flock, day by day.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "cli/cli_registry.h"
#include "cli/json_out.h"
#include "cli/summary_json.h"
#include "model/demo_flock.h"
#include "model/model_defaults.h"
#include "model/simulation.h"
#include "model/units.h"

namespace ruvezuv::cli {
namespace {

constexpr int kBreast = 12;
constexpr int kDrumMeat = 14;
constexpr int kThighMeat = 16;
constexpr const char* kDietNames[4] = {"", "Starter", "Grower", "Finisher"};

class CollectingSink : public MessageSink {
public:
    void showMessage(const std::string& text) override { texts.push_back(text); }
    std::vector<std::string> texts;
};

struct DemoOptions {
    bool json = false;
};

// Feed eaten per bird up to the end of each day over the flock's live weight that day.
std::vector<double> cumulativeFeedToGain(const ModelState& m) {
    std::vector<double> out(static_cast<std::size_t>(m.FinalDay) + 1, 0.0);
    double feed = 0;
    for (int d = 1; d <= m.FinalDay; ++d) {
        feed += m.FeedIntake[m.RunSex][d];
        out[static_cast<std::size_t>(d)] = feed / (m.BodyWeight[m.RunSex][d] / 1000);
    }
    return out;
}

double feedCostPerBird(const ModelState& m) {
    double cost = 0;
    for (int d = 1; d <= m.DietCount; ++d) {
        cost += ConvertCost(m, 1, m.DietCost[d]) * ConvertWeight(m, 2, m.DietFeedEaten[d]);
    }
    return cost;
}

double legMeat(const ModelState& m, int sex, int day) {
    return m.PartWeight[sex][kDrumMeat][day] + m.PartWeight[sex][kThighMeat][day];
}

std::string format(const char* pattern, double value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, pattern, value);
    return buf;
}

void printTable(const ModelState& m, const std::vector<std::string>& messages, std::ostream& out) {
    out << "Demonstration flock: " << BreedNameList()[kDemoBreed] << ", mixed sexes, to "
        << format("%.2f", m.TargetValue / 1000) << " kg live weight\n";
    out << "Diets:";
    for (int d = 1; d <= m.DietCount; ++d) {
        out << "  " << kDietNames[d] << " " << format("%.0f", m.DietNutrients[d][kEnergy]) << " kcal/kg "
            << format("%.1f", m.DietNutrients[d][kProtein]) << "% protein";
        if (d < m.DietCount) {
            out << " (" << format("%.2f", m.DietFeedWeight[d]) << " kg)";
        }
    }
    out << "\n\n";
    out << " Day   Male g  Female g   Flock g  Intake g/d  Feed:gain  Breast g\n";
    const auto fcr = cumulativeFeedToGain(m);
    const int x = m.RunSex;
    for (int d = 0; d <= m.FinalDay; ++d) {
        char line[160];
        std::snprintf(line, sizeof line, "%4d %8.1f %9.1f %9.1f %11.1f %10s %9.1f\n", d, m.BodyWeight[1][d],
                      m.BodyWeight[2][d], m.BodyWeight[x][d], m.FeedIntake[x][d] * 1000,
                      d == 0 ? "" : format("%.3f", fcr[static_cast<std::size_t>(d)]).c_str(),
                      m.PartWeight[x][kBreast][d]);
        out << line;
    }
    out << "\nRun summary\n";
    const int last = m.FinalDay;
    out << "  Age at target, days      " << format("%.2f", m.FinalAge) << "\n";
    out << "  Live weight, kg          " << format("%.3f", m.FinalWeightKg) << "\n";
    out << "  Feed:gain                " << format("%.3f", m.FeedToGain) << "\n";
    out << "  Feed eaten per bird, kg  " << format("%.3f", m.FeedIntake[x][kTotalsDay]) << "\n";
    for (int d = 1; d <= m.DietCount; ++d) {
        out << "    " << kDietNames[d] << std::string(22 - std::char_traits<char>::length(kDietNames[d]), ' ')
            << format("%.3f", m.DietFeedEaten[d]) << "\n";
    }
    out << "  Feed cost per bird       " << format("%.3f", feedCostPerBird(m)) << "\n";
    out << "  Breast meat, g           " << format("%.1f", m.PartWeight[x][kBreast][last]) << "\n";
    out << "  Leg meat, g              " << format("%.1f", legMeat(m, x, last)) << "\n";
    for (const std::string& text : messages) {
        out << "  Message: " << text << "\n";
    }
}

nlohmann::json perDay(const ModelState& m, const auto& row) {
    nlohmann::json a = nlohmann::json::array();
    for (int d = 0; d <= m.FinalDay; ++d) {
        a.push_back(row[static_cast<std::size_t>(d)]);
    }
    return a;
}

nlohmann::json demoJson(const ModelState& m, const std::vector<std::string>& messages) {
    const int last = m.FinalDay;
    const int x = m.RunSex;
    nlohmann::json body = nlohmann::json::array();
    nlohmann::json intake = nlohmann::json::array();
    nlohmann::json breast = nlohmann::json::array();
    for (int sex = 0; sex <= 2; ++sex) {
        body.push_back(perDay(m, m.BodyWeight[sex]));
        intake.push_back(perDay(m, m.FeedIntake[sex]));
        breast.push_back(perDay(m, m.PartWeight[sex][kBreast]));
    }
    nlohmann::json eaten = nlohmann::json::array();
    for (int d = 1; d <= m.DietCount; ++d) {
        eaten.push_back(m.DietFeedEaten[d]);
    }
    nlohmann::json summary = WithLowerCamelAliases({
        {"Breed", BreedNameList()[kDemoBreed]},
        {"TargetWeightKg", m.TargetValue / 1000},
        {"FinalAge", m.FinalAge},
        {"FinalDay", static_cast<int>(m.FinalDay)},
        {"FinalWeightKg", m.FinalWeightKg},
        {"FeedToGain", m.FeedToGain},
        {"FeedEatenKg", m.FeedIntake[x][kTotalsDay]},
        {"DietFeedEaten", std::move(eaten)},
        {"FeedCostPerBird", feedCostPerBird(m)},
        {"BreastMeatG", m.PartWeight[x][kBreast][last]},
        {"LegMeatG", legMeat(m, x, last)},
        {"RunFailed", static_cast<int>(m.RunFailed)},
        {"RunErrorCode", static_cast<int>(m.RunErrorCode)},
    });
    nlohmann::json fcr = nlohmann::json::array();
    for (double v : cumulativeFeedToGain(m)) {
        fcr.push_back(v);
    }
    return {{"summary", std::move(summary)},
            {"messages", messages},
            {"daily",
             {{"BodyWeight", std::move(body)},
              {"FeedIntake", std::move(intake)},
              {"CumulativeFeedToGain", std::move(fcr)},
              {"BreastMeat", std::move(breast)}}}};
}

int runDemo(const DemoOptions& o, Io& io) {
    auto m = std::make_unique<ModelState>();
    SetUpDemonstrationFlock(*m);
    CollectingSink sink;
    const RunEnd end = RunSimulation(*m, sink);
    if (o.json) {
        io.out << dumpJson(demoJson(*m, sink.texts)) << "\n";
    } else {
        printTable(*m, sink.texts, io.out);
    }
    return end == RunEnd::Failed ? 1 : 0;
}

void setupDemo(CLI::App& root, Io& io, int& exitCode) {
    auto options = std::make_shared<DemoOptions>();
    CLI::App* cmd = root.add_subcommand(
        "demo",
        "Simulate the built-in demonstration flock (one modern breed, both sexes, starter, grower and "
        "finisher diets, to 2.5 kg) and print the day-by-day table and the run summary");
    cmd->add_flag("--json", options->json,
                  "Print the summary and the daily arrays as JSON (17 significant digits)");
    cmd->callback([options, &io, &exitCode] { exitCode = runDemo(*options, io); });
}

const bool registeredDemo = registerCommand("demo", &setupDemo);

}  // namespace
}  // namespace ruvezuv::cli
