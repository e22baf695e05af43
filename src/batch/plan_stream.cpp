#include "batch/plan_stream.h"

#include <tbb/enumerable_thread_specific.h>
#include <tbb/parallel_pipeline.h>
#include <tbb/task_arena.h>

#include "platform/thread_handoff.h"

namespace ruvezuv {

void StreamPlan(const std::vector<PlanLine>& plan, const PlanLocations& locations, int jobs,
                const LineFormatter& format, const LineWriter& write, int window) {
    tbb::enumerable_thread_specific<RunWorkspace> workspaces;
    tbb::task_arena arena(jobs > 0 ? jobs : tbb::task_arena::automatic);
    // Every hand-over between the stages goes through the pipeline, which ThreadSanitizer cannot see
    // into: each stage marks what it leaves on this one address and what it takes up.
    const char handoff = 0;
    std::size_t next = 0;
    arena.execute([&] {
        const std::size_t tokens =
            static_cast<std::size_t>(window > 0 ? window : 4 * arena.max_concurrency());
        const auto lines = tbb::make_filter<void, std::size_t>(
            tbb::filter_mode::serial_in_order, [&](tbb::flow_control& control) -> std::size_t {
                WaitedForTasks(&handoff);
                if (next == plan.size()) {
                    control.stop();
                    return 0;
                }
                const std::size_t i = next++;
                TasksDone(&handoff);
                return i;
            });
        const auto runs =
            tbb::make_filter<std::size_t, FormattedLine>(tbb::filter_mode::parallel, [&](std::size_t i) {
                WaitedForTasks(&handoff);
                FormattedLine line = format(RunPlanLine(plan[i], locations, workspaces.local()));
                TasksDone(&handoff);
                return line;
            });
        const auto writes = tbb::make_filter<FormattedLine, void>(tbb::filter_mode::serial_in_order,
                                                                  [&](const FormattedLine& line) {
                                                                      WaitedForTasks(&handoff);
                                                                      write(line);
                                                                      TasksDone(&handoff);
                                                                  });
        tbb::parallel_pipeline(tokens, lines & runs & writes);
    });
    WaitedForTasks(&handoff);
}

}  // namespace ruvezuv
