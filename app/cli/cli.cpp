#include "cli/cli.h"

#include <algorithm>
#include <string>

#include "cli/cli_registry.h"
#include "cli/exit_codes.h"
#include "ruvezuv_version.h"

namespace ruvezuv::cli {

int runCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err, bool errIsTerminal,
           bool outIsTerminal) {
    CLI::App app{
        "Ruvezuv Growth command-line tool: broiler growth simulation, Location calibration, "
        "trial evaluation and feed-database import on a data folder."};
    app.name("ruvezuv-cli");
    app.set_version_flag("--version", std::string("ruvezuv-cli ") + kVersion);
    app.require_subcommand(1);
    Io io{out, err, errIsTerminal, outIsTerminal};
    int exitCode = 0;
    setupAllCommands(app, io, exitCode);
    // A first word that is no option and no command is named, with the commands there are.
    const std::vector<std::string> commands = CommandNames();
    if (argc >= 2 && argv[1][0] != '-' &&
        std::find(commands.begin(), commands.end(), argv[1]) == commands.end()) {
        err << "Unknown command \"" << argv[1] << "\"; the commands are:";
        for (const std::string& name : commands)
            err << " " << name;
        err << "\n";
        return kExitInputUnusable;
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help is no error; any other parse error is input that cannot be used, said as the parser
        // says it.
        const int parserCode = app.exit(e, out, err);
        return parserCode == 0 ? kExitDone : kExitInputUnusable;
    }
    return exitCode;
}

}  // namespace ruvezuv::cli
