#pragma once

namespace ruvezuv::cli {

// Exit codes of every command.
inline constexpr int kExitDone = 0;           // the command did what it was asked
inline constexpr int kExitNotCompleted = 1;   // it ran but did not complete (a run, a fit, a save)
inline constexpr int kExitInputUnusable = 2;  // its input could not be used: nothing was done

}  // namespace ruvezuv::cli
