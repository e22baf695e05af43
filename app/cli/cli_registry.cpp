#include "cli/cli_registry.h"

#include <map>

namespace ruvezuv::cli {
namespace {
std::map<std::string, CommandSetup>& registry() {
    static std::map<std::string, CommandSetup> commands;
    return commands;
}
}  // namespace

bool registerCommand(const char* name, CommandSetup setup) {
    registry()[name] = setup;
    return true;
}

std::vector<std::string> CommandNames() {
    std::vector<std::string> names;
    for (const auto& entry : registry())
        names.push_back(entry.first);
    return names;
}

void setupAllCommands(CLI::App& root, Io& io, int& exitCode) {
    for (const auto& [name, setup] : registry()) {
        setup(root, io, exitCode);
    }
}

}  // namespace ruvezuv::cli
