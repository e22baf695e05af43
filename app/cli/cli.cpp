#include "cli/cli.h"

#include "cli/cli_registry.h"
#include "ruvezuv_version.h"

namespace ruvezuv::cli {

int runCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    CLI::App app{
        "Ruvezuv Growth command-line tool: broiler growth simulation, Location calibration, "
        "trial evaluation and feed-database import on a data folder."};
    app.name("ruvezuv-cli");
    app.set_version_flag("--version", std::string("ruvezuv-cli ") + kVersion);
    app.require_subcommand(1);
    Io io{out, err};
    int exitCode = 0;
    setupAllCommands(app, io, exitCode);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e, out, err);
    }
    return exitCode;
}

}  // namespace ruvezuv::cli
