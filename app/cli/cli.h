#pragma once
#include <ostream>

namespace ruvezuv::cli {

// The whole command-line tool, in-process: parses argv, runs one command, returns the exit code.
int runCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace ruvezuv::cli
