#pragma once
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"

namespace ruvezuv::test {

struct CliRun {
    int code;
    std::string out;
    std::string err;
};

// The command-line tool in-process, its streams in strings; errIsTerminal stands in for a terminal on
// stderr.
inline CliRun runCliArgs(std::vector<std::string> args, bool errIsTerminal = false) {
    args.insert(args.begin(), "ruvezuv-cli");
    std::vector<const char*> argv;
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    std::ostringstream out, err;
    const int code = cli::runCli(static_cast<int>(argv.size()), argv.data(), out, err, errIsTerminal);
    return {code, out.str(), err.str()};
}

// A run on a terminal beside the same run piped. On the terminal, stderr may carry the progress line
// besides what the piped run wrote there: each write of it a return, its text and a clear to the end of
// the line, and the line cleared before anything else is written and at the end. The codes and stdout of
// the two runs must be the same, and the terminal's stderr without the progress writes the piped run's.
// Returns the progress writes, for the caller to look into.
inline std::string progressOnATerminal(const std::vector<std::string>& args) {
    const CliRun piped = runCliArgs(args, false);
    const CliRun terminal = runCliArgs(args, true);
    EXPECT_EQ(terminal.code, piped.code);
    EXPECT_EQ(terminal.out, piped.out);
    const std::string clear = "\x1b[K";
    std::string progress, rest;
    bool shown = false;
    for (std::size_t at = 0; at < terminal.err.size();) {
        if (terminal.err[at] != '\r') {
            EXPECT_FALSE(shown) << "written onto the progress line: " << terminal.err.substr(at);
            rest += terminal.err[at++];
            continue;
        }
        const std::size_t end = terminal.err.find(clear, at);
        if (end == std::string::npos) {
            ADD_FAILURE() << "a progress write is not closed: " << terminal.err.substr(at);
            break;
        }
        const std::string text = terminal.err.substr(at + 1, end - at - 1);
        EXPECT_EQ(text.find('\n'), std::string::npos) << text;
        shown = !text.empty();
        progress += terminal.err.substr(at, end + clear.size() - at);
        at = end + clear.size();
    }
    EXPECT_FALSE(shown) << "the progress line was left on the terminal";
    EXPECT_EQ(rest, piped.err);
    return progress;
}

}  // namespace ruvezuv::test
