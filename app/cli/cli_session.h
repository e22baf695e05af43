#pragma once
#include <memory>
#include <string>
#include <vector>

#include "mainwin/app_context.h"
#include "platform/clipboard.h"
#include "platform/file_system.h"
#include "platform/scripted_dialogs.h"

namespace ruvezuv::cli {

// A whole headless session of the main window: one model state, the window's form model and state,
// dialogs that answer on their own, an in-memory clipboard, the real file system and the database
// reader. Commands open a data folder, pick a Location and then press the buttons the user would.
class CliSession {
public:
    CliSession();
    CliSession(const CliSession&) = delete;
    CliSession& operator=(const CliSession&) = delete;

    AppContext& context() { return ctx_; }
    ModelState& model() { return *model_; }
    AstartForm& form() { return main_->form; }
    MainWindowState& state() { return main_->state; }
    AutoDialogs& dialogs() { return dialogs_; }
    FileSystem& files() { return files_; }
    Settings& settings() { return settings_; }

    // Start-up of the main window on a data folder; the program folder holds the program's own files.
    void open(const std::string& dataFolder, const std::string& programFolder = defaultProgramFolder());

    // Picks the Location in the Location box as the user would and loads it. False, with the reason
    // in error, when it is not listed or could not be read.
    bool selectLocation(const std::string& name, std::string* error = nullptr);

    // The texts of the message boxes shown so far, in order; takeMessages empties the list.
    const std::vector<std::string>& messages() const { return dialogs_.messages; }
    std::vector<std::string> takeMessages();

    // The repository's data folder, where the program's own files are.
    static std::string defaultProgramFolder();
    // The settings of the Linux build: the formulation folder and the grid-search trace file.
    static Settings defaultSettings();

private:
    std::unique_ptr<ModelState> model_;
    std::unique_ptr<MainWindow> main_;
    AutoDialogs dialogs_;
    MemoryClipboard clipboard_;
    LocalFileSystem files_;
    std::unique_ptr<DatabaseProvider> databases_;
    WindowOpener windows_;
    Settings settings_;
    AppContext ctx_;
};

// A folder as the program keeps folders: with a trailing "/".
std::string withTrailingSlash(std::string folder);

}  // namespace ruvezuv::cli
