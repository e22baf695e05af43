#pragma once
#include <ostream>

namespace ruvezuv::cli {

// The whole command-line tool, in-process: parses argv, runs one command, returns the exit code. The long
// commands show their progress on err when it is a terminal (batch only when out is not the same
// terminal, which its results would write over).
int runCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
           bool errIsTerminal = false, bool outIsTerminal = false);

}  // namespace ruvezuv::cli
