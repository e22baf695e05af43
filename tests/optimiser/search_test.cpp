// The search on functions whose maximum is known, with one thread and with many.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

#include "optimiser/search.h"
#include "optimiser/search_bounds.h"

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

// A bound the best point sits on moves out by its step, never past its limit, and a range the user
// gave stays; the report names every bound the point ends on with the reason it went no further.
TEST(OptimiserBounds, WideningStepsOutToTheLimitAndSaysWhyItStopped) {
    std::vector<SearchVariable> vars = {
        {"e", 2900, 3100, 1, 3000, 3}, {"p", 18, 22, 0.01, 20, 3}, {"w", 2, 3, 0.01, 2.5, 3}};
    std::vector<VariableReach> reach(3);
    reach[0] = {2600, 3500, "the floor", "the ceiling", false, 150};
    reach[1] = {14, 28, "the floor", "the ceiling", true, 2};
    reach[2] = {1, 4.5, "the floor", "the ceiling", false, 0.5};
    const std::vector<double> best = {2900, 22, 2.7};
    ASSERT_TRUE(WidenBounds(vars, reach, best));
    EXPECT_EQ(vars[0].lower, 2750);
    EXPECT_EQ(vars[0].upper, 3100);  // the best point is not on the upper bound
    EXPECT_EQ(vars[1].upper, 22);    // a range given is kept
    EXPECT_EQ(vars[2].lower, 2);
    ASSERT_TRUE(WidenBounds(vars, reach, {2750, 22, 2.7}));
    EXPECT_EQ(vars[0].lower, 2600);  // 2750 - 150 = 2600: the limit, reached exactly
    EXPECT_FALSE(WidenBounds(vars, reach, {2600, 22, 2.7}));

    const std::vector<BoundHit> hits = BoundsReached(vars, reach, {2600, 22, 2.7}, true, 3);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].variable, "e");
    EXPECT_FALSE(hits[0].upper);
    EXPECT_EQ(hits[0].stop, BoundStop::PhysicalLimit);
    EXPECT_NE(hits[0].why.find("the floor"), std::string::npos) << hits[0].why;
    EXPECT_EQ(hits[1].variable, "p");
    EXPECT_TRUE(hits[1].upper);
    EXPECT_EQ(hits[1].stop, BoundStop::OwnRange);

    // Off a limit, the reason is the widening rounds, or that widening was off.
    vars[2] = {"w", 2, 3, 0.01, 2.5, 3};
    EXPECT_EQ(BoundsReached(vars, reach, {2700, 20, 3}, true, 8).at(0).stop, BoundStop::Widenings);
    EXPECT_EQ(BoundsReached(vars, reach, {2700, 20, 3}, false, 0).at(0).stop, BoundStop::NotWidened);
    EXPECT_TRUE(BoundsReached(vars, reach, {2700, 20, 2.5}, true, 8).empty());
}

}  // namespace
}  // namespace ruvezuv
