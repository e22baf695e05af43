#include "cli/cli_session.h"

#include "mainwin/default_settings.h"

#include <cstdlib>

#include "location/location_name.h"
#include "mainwin/selection.h"
#include "mainwin/startup.h"

#if RUVEZUV_HAVE_MDB
#include "platform/mdb/mdb_database.h"
#endif

#ifndef RUVEZUV_DEFAULT_DATA_DIR
#define RUVEZUV_DEFAULT_DATA_DIR "data"
#endif

namespace ruvezuv::cli {
namespace {

std::unique_ptr<DatabaseProvider> makeDatabaseProvider() {
#if RUVEZUV_HAVE_MDB
    return std::make_unique<MdbDatabaseProvider>();
#else
    // Built without the Access database reader: start-up reports GrowData.mdb as unreadable.
    return std::make_unique<NoDatabaseProvider>("no database support in this build:");
#endif
}

}  // namespace

std::string withTrailingSlash(std::string folder) {
    if (folder.empty())
        return "./";
    if (folder.back() != '/')
        folder += '/';
    return folder;
}

CliSession::CliSession()
    : model_(std::make_unique<ModelState>()),
      main_(std::make_unique<MainWindow>()),
      databases_(makeDatabaseProvider()),
      settings_(defaultSettings()),
      ctx_{*model_, *main_, dialogs_, clipboard_, files_, *databases_, windows_, settings_} {}

std::string CliSession::defaultProgramFolder() {
    return withTrailingSlash(RUVEZUV_DEFAULT_DATA_DIR);
}

Settings CliSession::defaultSettings() {
    return DefaultSettings();
}

void CliSession::open(const std::string& dataFolder, const std::string& programFolder) {
    state().DataFolder = withTrailingSlash(dataFolder);
    state().ProgramFolder = withTrailingSlash(programFolder);
    StartUp(ctx_);
}

bool CliSession::selectLocation(const std::string& name, std::string* error) {
    if (const std::optional<std::string> problem = LocationNameProblem(name)) {
        if (error)
            *error = *problem;
        return false;
    }
    ComboBox& box = form().Location;
    const int index = box.findExact(name);
    if (index < 0 || name == "SEARCH") {
        if (error)
            *error = "No Location \"" + name + "\" in " + state().DataFolder;
        return false;
    }
    state().LocationReady = false;
    box.select(index);
    SelectLocation(ctx_);
    if (!state().LocationReady) {
        if (error)
            *error = "The Location \"" + name + "\" could not be read";
        return false;
    }
    return true;
}

std::vector<std::string> CliSession::takeMessages() {
    std::vector<std::string> taken;
    taken.swap(dialogs_.messages);
    return taken;
}

}  // namespace ruvezuv::cli
