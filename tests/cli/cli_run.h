#pragma once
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

// The command-line tool in-process, its streams in strings.
inline CliRun runCliArgs(std::vector<std::string> args) {
    args.insert(args.begin(), "ruvezuv-cli");
    std::vector<const char*> argv;
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    std::ostringstream out, err;
    const int code = cli::runCli(static_cast<int>(argv.size()), argv.data(), out, err);
    return {code, out.str(), err.str()};
}

}  // namespace ruvezuv::test
