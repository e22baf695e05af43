// The search on functions whose maximum is known, with one thread and with many.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

#include "optimiser/search.h"

namespace ruvezuv {
namespace {

// A smooth hill with its top at `centre` (on the lattice); points with x0 above `wall` are infeasible.
class Hill : public CandidateEvaluator {
public:
    Hill(std::vector<double> centre, double wall, std::atomic<int>* calls)
        : centre_(std::move(centre)), wall_(wall), calls_(calls) {}
    CandidateScore evaluate(const std::vector<double>& x) override {
        if (calls_) {
            ++*calls_;
        }
        if (x[0] > wall_) {
            return {};
        }
        double s = 0;
        for (std::size_t j = 0; j < x.size(); ++j) {
            const double d = x[j] - centre_[j];
            s = s + (j + 1) * d * d + 0.3 * d * (x[(j + 1) % x.size()] - centre_[(j + 1) % x.size()]);
        }
        return {true, 10 - s};
    }

private:
    std::vector<double> centre_;
    double wall_;
    std::atomic<int>* calls_;
};

std::vector<SearchVariable> box(int n) {
    std::vector<SearchVariable> vars;
    for (int j = 0; j < n; ++j) {
        vars.push_back({"x" + std::to_string(j), 0, 10, 0.01, 5, 5});
    }
    return vars;
}

TEST(OptimiserSearch, FindsTheTopOfASmoothHillOnTheLatticeWhateverTheThreads) {
    const std::vector<double> centre = {3.27, 6.81, 1.05, 8.44, 5.5, 2.02};
    const auto vars = box(6);
    SearchResult results[2];
    int jobs[2] = {1, 8};
    for (int k = 0; k < 2; ++k) {
        SearchOptions options;
        options.jobs = jobs[k];
        results[k] = Maximise(
            vars, [&] { return std::make_unique<Hill>(centre, 100, nullptr); }, options);
    }
    const SearchResult& r = results[0];
    ASSERT_TRUE(r.found);
    ASSERT_EQ(r.best.size(), centre.size());
    for (std::size_t j = 0; j < centre.size(); ++j) {
        EXPECT_NEAR(r.best[j], centre[j], 1e-9) << j;
    }
    EXPECT_NEAR(r.bestScore.score, 10, 1e-12);
    EXPECT_EQ(r.grid.size(), 15625u);
    EXPECT_EQ(r.gridScores.size(), r.grid.size());
    for (const CandidateScore& s : r.gridScores) {
        EXPECT_LE(s.score, r.bestScore.score);
    }
    EXPECT_EQ(r.infeasible, 0);

    const SearchResult& many = results[1];
    EXPECT_EQ(many.best, r.best);
    EXPECT_EQ(many.bestScore.score, r.bestScore.score);
    EXPECT_EQ(many.candidates, r.candidates);
    EXPECT_EQ(many.infeasible, r.infeasible);
}

TEST(OptimiserSearch, SkipsAndCountsInfeasibleCandidatesAndStopsAtTheirBoundary) {
    // The hill's top lies beyond the wall at x0 = 2: the best feasible point sits on the wall.
    const std::vector<double> centre = {3.0, 4.0};
    std::atomic<int> calls{0};
    SearchOptions options;
    options.jobs = 4;
    const SearchResult r = Maximise(
        box(2), [&] { return std::make_unique<Hill>(centre, 2.0, &calls); }, options);
    ASSERT_TRUE(r.found);
    EXPECT_NEAR(r.best[0], 2.0, 1e-9);
    EXPECT_GT(r.infeasible, 0);
    // Every distinct point counted once, however often the local searches met it.
    EXPECT_LE(r.candidates, calls.load());
    int gridInfeasible = 0;
    for (std::size_t i = 0; i < r.grid.size(); ++i) {
        if (r.grid[i][0] > 2.0) {
            EXPECT_FALSE(r.gridScores[i].feasible);
            ++gridInfeasible;
        }
    }
    EXPECT_EQ(gridInfeasible, 20);  // x0 = 2.5, 5, 7.5 and 10, each with five x1
    EXPECT_GE(r.infeasible, gridInfeasible);
}

TEST(OptimiserSearch, NothingFeasibleIsReportedAsNotFound) {
    const SearchResult r = Maximise(
        box(2),
        [] {
            return std::make_unique<Hill>(std::vector<double>{1, 1}, -1, nullptr);
        },
        SearchOptions{});
    EXPECT_FALSE(r.found);
    EXPECT_EQ(r.infeasible, r.candidates);
}

TEST(OptimiserSearch, LatticeAndGridKeepTheBounds) {
    std::vector<SearchVariable> vars = {{"e", 2900, 3300, 5, 3010, 3}, {"p", 18, 24, 0.01, 20, 1}};
    const auto grid = CoarseGrid(vars);
    ASSERT_EQ(grid.size(), 3u);
    EXPECT_EQ(grid[0], (std::vector<double>{2900, 20}));
    EXPECT_EQ(grid[2], (std::vector<double>{3300, 20}));
    EXPECT_EQ(SnapToLattice(vars, {3302.6, 17.0}), (std::vector<double>{3300, 18}));
    EXPECT_EQ(SnapToLattice(vars, {3012.4, 20.004}), (std::vector<double>{3010, 20}));
}

TEST(OptimiserSearch, ACancelledSearchStopsBetweenBlocks) {
    struct StopAfterFirst : SearchProgress {
        int blocks = 0;
        void stageChanged(std::string_view) override {}
        void evaluated(std::int64_t, std::int64_t) override { ++blocks; }
        bool cancelled() const override { return blocks > 0; }
    } progress;
    const SearchResult r = Maximise(
        box(6), [] { return std::make_unique<Hill>(std::vector<double>(6, 5.0), 100, nullptr); },
        SearchOptions{}, &progress);
    EXPECT_TRUE(r.cancelled);
    EXPECT_LT(r.candidates, 15626);
    EXPECT_EQ(progress.blocks, 1);
}

}  // namespace
}  // namespace ruvezuv
