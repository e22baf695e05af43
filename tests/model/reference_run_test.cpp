// Whole runs compared digit for digit with an independent evaluation of the same formulas.
//
// tests/data/model/reference_runs.txt is written by tests/model/reference/reference_run.py, a plain
// Python re-typing of the model (part tables, run initialisation, daily step, body parts, driver).
// Each fixture's inputs are in its "in" lines; the expected results in its "out" lines, as hex floats.
// Python floats are IEEE doubles and its math module calls the same C library, so the comparison is
// exact (verified on this machine's glibc). If a different C library ever changes a last bit, the
// failure message gives the size of the difference in units in the last place.
//
// Regenerate:  python3 tests/model/reference/reference_run.py > tests/data/model/reference_runs.txt
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "model/part_tables.h"
#include "model/simulation.h"
#include "recording_sink.h"
#include "support/test_paths.h"

namespace ruvezuv {
namespace {

struct Line {
    std::string key;
    std::vector<std::string> fields;
};

struct Fixture {
    std::vector<Line> inputs;
    std::vector<Line> outputs;
};

std::map<std::string, Fixture> readFixtures() {
    std::map<std::string, Fixture> fixtures;
    std::ifstream in(std::string(RUVEZUV_TESTDATA_DIR) + "/model/reference_runs.txt");
    std::string text;
    while (std::getline(in, text)) {
        if (text.empty() || text[0] == '#') {
            continue;
        }
        std::istringstream words(text);
        std::string kind, name;
        Line line;
        words >> kind >> name >> line.key;
        for (std::string w; words >> w;) {
            line.fields.push_back(w);
        }
        (kind == "in" ? fixtures[name].inputs : fixtures[name].outputs).push_back(std::move(line));
    }
    return fixtures;
}

double num(const std::string& s) {
    return std::strtod(s.c_str(), nullptr);
}
int whole(const std::string& s) {
    return std::atoi(s.c_str());
}

void setUp(ModelState& m, const std::vector<Line>& inputs) {
    m.MaleBreed = 1;
    m.FemaleBreed = 2;
    for (const Line& l : inputs) {
        const auto& f = l.fields;
        if (l.key == "sex") {
            m.RunSex = static_cast<Int16>(whole(f[0]));
            m.ResultSex = m.RunSex;
        } else if (l.key == "kind") {
            m.TargetKind = num(f[0]);
        } else if (l.key == "target") {
            m.TargetValue = num(f[0]);
        } else if (l.key == "basis") {
            m.AminoAcidBasis = static_cast<Int16>(whole(f[0]));
        } else if (l.key == "cost_unit") {
            m.CostUnit = static_cast<Int16>(whole(f[0]));
        } else if (l.key == "diet_count") {
            m.DietCount = static_cast<Int16>(whole(f[0]));
        } else if (l.key == "breast") {
            m.BreedBreastFactor[1] = num(f[0]);
            m.BreedBreastFactor[2] = num(f[1]);
        } else if (l.key == "curve") {
            for (int k = 0; k < 4; ++k)
                m.GrowthCurve[whole(f[0])][k] = num(f[1 + k]);
        } else if (l.key == "gain_energy") {
            for (int k = 1; k <= 3; ++k)
                m.GainEnergyCurve[whole(f[0])][k] = num(f[k]);
        } else if (l.key == "feather") {
            for (int k = 1; k <= 3; ++k)
                m.FeatherCurve[whole(f[0])][k] = num(f[k]);
        } else if (l.key == "protein_anchor") {
            for (int j = 1; j <= 2; ++j)
                m.ProteinAnchor[whole(f[0])][j] = num(f[j]);
        } else if (l.key == "fec") {
            m.FeedEfficiencyCorrection[whole(f[0])] = num(f[1]);
        } else if (l.key == "cal_energy") {
            for (int d = 0; d <= 5; ++d)
                m.CalibrationDietEnergy[whole(f[0])][d] = num(f[1 + d]);
        } else if (l.key == "amino") {
            for (int k = 1; k <= 3; ++k)
                m.AminoAcidCoefficients[k][whole(f[0])] = num(f[k]);
        } else if (l.key == "ref_temp") {
            for (int w = 0; w <= 15; ++w)
                m.WeekReferenceTemperature[w] = num(f[w]);
        } else if (l.key == "diet") {
            const int d = whole(f[0]);
            m.DietNutrients[d][kFeedCost] = num(f[1]);
            m.DietCost[d] = num(f[1]);
            m.DietFeedWeight[d] = num(f[2]);
            for (int n = 1; n <= 16; ++n)
                m.DietNutrients[d][n] = num(f[2 + n]);
        } else {
            ADD_FAILURE() << "unknown input " << l.key;
        }
    }
}

// Distance in units in the last place, for the failure message.
double ulps(double a, double b) {
    if (a == b)
        return 0;
    return std::fabs(a - b) / std::fabs(std::nextafter(b, INFINITY) - b);
}

class ReferenceRunTest : public ::testing::TestWithParam<std::string> {
protected:
    static const std::map<std::string, Fixture>& fixtures() {
        static const std::map<std::string, Fixture> all = readFixtures();
        return all;
    }
};

TEST_P(ReferenceRunTest, MatchesTheIndependentEvaluation) {
    const auto it = fixtures().find(GetParam());
    ASSERT_NE(it, fixtures().end()) << "fixture missing from the reference file";
    const Fixture& fx = it->second;
    ASSERT_FALSE(fx.outputs.empty());

    static ModelState m;
    m = ModelState{};
    setUp(m, fx.inputs);
    BuildPartTables(m);
    test::RecordingSink sink;
    EXPECT_EQ(RunSimulation(m, sink), RunEnd::Reached);
    ASSERT_EQ(m.RunFailed, 0);

    int mismatches = 0;
    const auto check = [&](const std::string& what, double actual, double expected) {
        if (actual != expected && !(std::isnan(actual) && std::isnan(expected))) {
            if (++mismatches <= 20) {
                ADD_FAILURE() << what << ": model " << actual << " reference " << expected << " ("
                              << ulps(actual, expected) << " ulp)";
            }
        }
    };
    for (const Line& l : fx.outputs) {
        const auto& f = l.fields;
        const std::string where = l.key + [&] {
            std::string s;
            for (std::size_t i = 0; i + 1 < f.size(); ++i)
                s += " " + f[i];
            return s;
        }();
        if (l.key == "final_day") {
            EXPECT_EQ(m.FinalDay, whole(f[0]));
        } else if (l.key == "final_age") {
            check(where, m.FinalAge, num(f[0]));
        } else if (l.key == "final_weight_kg") {
            check(where, m.FinalWeightKg, num(f[0]));
        } else if (l.key == "feed_to_gain") {
            check(where, m.FeedToGain, num(f[0]));
        } else if (l.key == "limiting_amino") {
            EXPECT_EQ(m.LimitingAmino, whole(f[0]));
        } else if (l.key == "limiting_amino_ratio") {
            check(where, m.LimitingAminoRatio, num(f[0]));
        } else if (l.key == "message_count") {
            EXPECT_EQ(sink.texts.size(), static_cast<std::size_t>(whole(f[0])));
        } else if (l.key == "diet_feed_eaten") {
            for (int i = 1; i <= 6; ++i)
                check(where + " " + std::to_string(i), m.DietFeedEaten[i], num(f[i - 1]));
        } else if (l.key == "cal_energy") {
            for (int d = 0; d <= 5; ++d) {
                check(where + " " + std::to_string(d), m.CalibrationDietEnergy[whole(f[0])][d],
                      num(f[1 + d]));
            }
        } else if (l.key == "growth_curve") {
            for (int k = 0; k < 4; ++k)
                check(where, m.GrowthCurve[whole(f[0])][k], num(f[1 + k]));
        } else if (l.key == "body_weight") {
            check(where, m.BodyWeight[whole(f[0])][whole(f[1])], num(f[2]));
        } else if (l.key == "feed_intake") {
            check(where, m.FeedIntake[whole(f[0])][whole(f[1])], num(f[2]));
        } else if (l.key == "protein_fraction") {
            check(where, m.ProteinFraction[whole(f[0])][whole(f[1])], num(f[2]));
        } else if (l.key == "part_weight") {
            check(where, m.PartWeight[whole(f[0])][whole(f[1])][whole(f[2])], num(f[3]));
        } else if (l.key == "baseline_share") {
            check(where, m.PartBaselineShare[whole(f[0])][whole(f[1])][whole(f[2])], num(f[3]));
        } else if (l.key == "baseline_weight") {
            check(where, m.PartBaselineWeight[whole(f[0])][whole(f[1])][whole(f[2])], num(f[3]));
        } else {
            ADD_FAILURE() << "unknown output " << l.key;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ReferenceRunTest,
                         ::testing::Values("mixed_weight", "female_feed", "male_age71",
                                           "mixed_age70_default_curve"));

}  // namespace
}  // namespace ruvezuv
