#pragma once

namespace ruvezuv {

// The last day a run can simulate; a run still short of its target after it ends on day 72.
inline constexpr int kLastRunDay = 71;
// The last day of the daily tables a run resets and fills (slot 99 holds the run's totals).
inline constexpr int kLastTableDay = 98;

}  // namespace ruvezuv
