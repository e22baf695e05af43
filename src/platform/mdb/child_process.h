#pragma once
#include <chrono>
#include <string>
#include <vector>

#include "platform/result.h"

namespace ruvezuv::mdb {

// Starts a program (argv[0] is its path) with posix_spawn and returns what it wrote on its standard
// output. Its standard input and error are /dev/null. A program that cannot be started, crashes, is
// killed, exits non-zero, or has not finished within the time limit gives an error text instead:
// whatever a damaged file does to the reading code, the calling program goes on with its data intact.
// Nothing is forked without exec, so a lock another thread holds cannot freeze the reader.
Result<std::string> runProgram(const std::vector<std::string>& argv, std::chrono::milliseconds timeLimit);

}  // namespace ruvezuv::mdb
