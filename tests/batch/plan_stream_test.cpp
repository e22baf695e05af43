#include "batch/plan_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ruvezuv {
namespace {

// Lines that do not run (their error is their result), so that the formatter alone decides how long a
// line takes: the stream is seen without any model run.
std::vector<PlanLine> planOf(int lines) {
    std::vector<PlanLine> plan(static_cast<std::size_t>(lines));
    for (int i = 0; i < lines; ++i) {
        plan[static_cast<std::size_t>(i)].line = i + 2;
        plan[static_cast<std::size_t>(i)].error = "line " + std::to_string(i + 2);
    }
    return plan;
}

// The first line of the plan is held back until several lines after it are formatted, so that those
// finish first; the lines come out in plan order all the same, and never more than the window are
// formatted and still unwritten.
TEST(StreamPlan, LinesThatFinishOutOfOrderAreWrittenInPlanOrderWithinTheWindow) {
    constexpr int kLines = 200;
    constexpr int kWindow = 6;
    constexpr int kHeldBehind = 3;  // lines formatted before the first one is let go
    const std::vector<PlanLine> plan = planOf(kLines);
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<int> formattedOrder;
    std::vector<int> written;
    int mostUnwritten = 0;

    const LineFormatter format = [&](const LineResult& r) {
        std::unique_lock lock(mutex);
        if (r.line == 2) {
            // Without a window of several lines and a thread for each, this wait runs out.
            changed.wait_for(lock, std::chrono::seconds(20),
                             [&] { return static_cast<int>(formattedOrder.size()) >= kHeldBehind; });
        }
        formattedOrder.push_back(r.line);
        mostUnwritten = std::max(mostUnwritten, static_cast<int>(formattedOrder.size() - written.size()));
        changed.notify_all();
        return FormattedLine{r.messages.front(), r.ok};
    };
    const LineWriter write = [&](const FormattedLine& line) {
        std::lock_guard lock(mutex);
        written.push_back(std::stoi(line.text.substr(5)));
    };
    StreamPlan(plan, {}, 4, format, write, kWindow);

    ASSERT_EQ(written.size(), static_cast<std::size_t>(kLines));
    for (int i = 0; i < kLines; ++i)
        EXPECT_EQ(written[static_cast<std::size_t>(i)], i + 2);
    ASSERT_GE(formattedOrder.size(), static_cast<std::size_t>(kHeldBehind + 1));
    EXPECT_NE(formattedOrder.front(), 2) << "the held line was formatted first: nothing overtook it";
    EXPECT_LE(mostUnwritten, kWindow);
}

// The writer goes on while lines still run: the first line is written before the last is formatted.
TEST(StreamPlan, TheFirstLinesAreWrittenBeforeTheLastHasRun) {
    const std::vector<PlanLine> plan = planOf(500);
    std::atomic<int> formatted{0};
    int formattedAtFirstWrite = -1;
    StreamPlan(
        plan, {}, 2,
        [&](const LineResult& r) {
            ++formatted;
            return FormattedLine{r.messages.front(), r.ok};
        },
        [&](const FormattedLine& /*line*/) {
            if (formattedAtFirstWrite < 0)
                formattedAtFirstWrite = formatted.load();
        },
        8);
    EXPECT_GE(formattedAtFirstWrite, 1);
    EXPECT_LE(formattedAtFirstWrite, 8);
}

TEST(StreamPlan, AnEmptyPlanWritesNothing) {
    int writes = 0;
    StreamPlan(
        {}, {}, 3, [](const LineResult&) { return FormattedLine{}; },
        [&](const FormattedLine&) { ++writes; });
    EXPECT_EQ(writes, 0);
}

}  // namespace
}  // namespace ruvezuv
