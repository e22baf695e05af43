#pragma once
#include <CLI/CLI.hpp>

#include <ostream>
#include <string>
#include <vector>

namespace ruvezuv::cli {

// Streams of one command-line call; tests point them at string buffers.
struct Io {
    std::ostream& out;
    std::ostream& err;
    bool errIsTerminal = false;  // the long commands show their progress on it only then
    bool outIsTerminal = false;
};

// Adds one subcommand to the root app. The subcommand's callback stores its exit code in exitCode.
using CommandSetup = void (*)(CLI::App& root, Io& io, int& exitCode);

// Called from a static initialiser in each cmd_*.cpp file, under a name of its own (the command files
// are compiled together in a unity build):
//   const bool registeredCalc = registerCommand("calc", &setupCalc);
bool registerCommand(const char* name, CommandSetup setup);

// The names of the registered commands, in name order.
std::vector<std::string> CommandNames();

// Runs the commands in name order so --help lists them alphabetically.
void setupAllCommands(CLI::App& root, Io& io, int& exitCode);

}  // namespace ruvezuv::cli
