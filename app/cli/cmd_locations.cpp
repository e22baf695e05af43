// ruvezuv-cli locations: the Location list of a data folder, as the main window builds it at start-up.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "cli/cli_registry.h"
#include "cli/cli_session.h"
#include "cli/exit_codes.h"
#include "cli/json_out.h"

namespace ruvezuv::cli {
namespace {

struct LocationsOptions {
    std::string data;
    bool json = false;
};

// The Location entries of the box: every entry but the closing "SEARCH".
std::vector<std::string> locationEntries(const ComboBox& box) {
    std::vector<std::string> names = box.items;
    if (!names.empty() && names.back() == "SEARCH")
        names.pop_back();
    return names;
}

int runLocations(const LocationsOptions& o, Io& io) {
    std::error_code ec;
    if (!std::filesystem::is_directory(o.data, ec)) {
        io.err << "No such data folder: " << o.data << "\n";
        return kExitInputUnusable;
    }
    CliSession s;
    s.open(o.data);
    const std::vector<std::string> names = locationEntries(s.form().locationChoice);
    if (o.json) {
        nlohmann::json result = {
            {"dataFolder", s.state().DataFolder}, {"locations", names}, {"messages", s.messages()}};
        io.out << dumpJson(result) << "\n";
    } else {
        for (const std::string& name : names)
            io.out << name << "\n";
    }
    // Start-up messages (a missing GrowData.mdb, for one) do not stop the listing.
    for (const std::string& text : s.messages())
        io.err << text << "\n";
    return 0;
}

void setupLocations(CLI::App& root, Io& io, int& exitCode) {
    auto options = std::make_shared<LocationsOptions>();
    CLI::App* cmd = root.add_subcommand(
        "locations",
        "List the Locations of a data folder (one per line, in the order of the Location box). Start-up "
        "messages go to standard error. Exit code 2 when the folder does not exist.");
    cmd->add_option("--data", options->data, "Data folder with the Location files")->required();
    cmd->add_flag("--json", options->json, "Print {dataFolder, locations, messages} as JSON");
    cmd->callback([options, &io, &exitCode] { exitCode = runLocations(*options, io); });
}

const bool registeredLocations = registerCommand("locations", &setupLocations);

}  // namespace
}  // namespace ruvezuv::cli
