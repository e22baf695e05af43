#pragma once
#include <chrono>
#include <functional>
#include <string>

#include "platform/result.h"

namespace ruvezuv::mdb {

// Runs work in a forked child process and returns the bytes it produced. A child that crashes, is
// killed, or has not finished within the time limit gives an error text instead: whatever a damaged
// file does to the reading code, the calling program goes on with its data intact.
Result<std::string> runInChild(const std::function<std::string()>& work, std::chrono::milliseconds timeLimit);

}  // namespace ruvezuv::mdb
