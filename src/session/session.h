#pragma once
#include <memory>
#include <string>

#include "mainwin/app_context.h"

namespace ruvezuv {

// One headless run of the program: the model state, the main window's form and state, and the
// platform interfaces its commands work on, assembled once. The command line, the desktop program, the
// tests and the benchmarks all start from one of these.
class Session {
public:
    // What a session is made of besides the model and the main window. Every interface left empty is
    // made by the session: dialogs that answer on their own, an in-memory clipboard, the real file system,
    // a database provider that opens nothing, and a window opener that opens nothing.
    struct Options {
        Dialogs* dialogs = nullptr;
        Clipboard* clipboard = nullptr;
        FileSystem* files = nullptr;
        WindowOpener* windows = nullptr;
        std::unique_ptr<DatabaseProvider> databases{};
        Settings settings{};
    };

    explicit Session(Options options);
    Session() : Session(Options{}) {}
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    ~Session();

    AppContext& context() { return ctx_; }
    ModelState& model() { return *model_; }
    MainWindow& main() { return *main_; }
    const ModelState& model() const { return *model_; }
    const MainWindow& main() const { return *main_; }
    AstartForm& form() { return main_->form; }
    MainWindowState& state() { return main_->state; }
    Dialogs& dialogs() { return ctx_.dialogs; }
    Clipboard& clipboard() { return ctx_.clipboard; }
    FileSystem& files() { return ctx_.files; }
    DatabaseProvider& databases() { return ctx_.databases; }
    Settings& settings() { return settings_; }

    // The main window's start-up on a data folder; the program folder holds the program's own files.
    // Both get a trailing "/" when they lack one.
    void open(const std::string& dataFolder, const std::string& programFolder);

    // Picks the Location in the Location box as the user would and loads it. False, with the reason
    // in error, when it is not listed or could not be read.
    bool selectLocation(const std::string& name, std::string* error = nullptr);

private:
    struct Owned;
    std::unique_ptr<Owned> owned_;
    std::unique_ptr<ModelState> model_;
    std::unique_ptr<MainWindow> main_;
    std::unique_ptr<DatabaseProvider> databases_;
    Settings settings_;
    AppContext ctx_;
};

// A folder as the program keeps folders: with a trailing "/" ("./" for an empty text).
std::string WithTrailingSlash(std::string folder);

}  // namespace ruvezuv
