#include "session/session.h"

#include "location/location_name.h"
#include "mainwin/selection.h"
#include "mainwin/startup.h"
#include "platform/scripted_dialogs.h"

namespace ruvezuv {

// The interfaces the session makes itself when the options bring none.
struct Session::Owned {
    AutoDialogs dialogs;
    MemoryClipboard clipboard;
    LocalFileSystem files;
    WindowOpener windows;
};

namespace {

template <class T>
T& chosen(T* given, T& fallback) {
    return given ? *given : fallback;
}

// A fresh one of the session's own, unless the options brought one.
template <class T>
std::unique_ptr<T> ownUnlessGiven(const T* given) {
    if (given)
        return {};
    return std::make_unique<T>();
}

template <class T>
T& givenOrOwn(T* given, const std::unique_ptr<T>& own) {
    return given ? *given : *own;
}

std::unique_ptr<DatabaseProvider> providerOrNone(std::unique_ptr<DatabaseProvider> given) {
    return given ? std::move(given) : std::make_unique<NoDatabaseProvider>();
}

}  // namespace

Session::Session(Options options)
    : owned_(std::make_unique<Owned>()),
      ownModel_(ownUnlessGiven(options.model)),
      ownMain_(ownUnlessGiven(options.main)),
      // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDeleteLeaks): the provider moves into databases_
      databases_(providerOrNone(std::move(options.databases))),
      settings_(std::move(options.settings)),
      ctx_{givenOrOwn(options.model, ownModel_),
           givenOrOwn(options.main, ownMain_),
           chosen(options.dialogs, static_cast<Dialogs&>(owned_->dialogs)),
           chosen(options.clipboard, static_cast<Clipboard&>(owned_->clipboard)),
           chosen(options.files, static_cast<FileSystem&>(owned_->files)),
           *databases_,
           chosen(options.windows, owned_->windows),
           settings_} {}

Session::~Session() = default;

std::string WithTrailingSlash(std::string folder) {
    if (folder.empty())
        return "./";
    if (folder.back() != '/')
        folder += '/';
    return folder;
}

void Session::open(const std::string& dataFolder, const std::string& programFolder) {
    state().DataFolder = WithTrailingSlash(dataFolder);
    state().ProgramFolder = WithTrailingSlash(programFolder);
    StartUp(ctx_);
}

bool Session::selectLocation(const std::string& name, std::string* error) {
    ComboBox& box = form().locationChoice;
    // "riverbend" is Riverbend: the listed spelling is the one selected.
    const std::optional<std::string> spelling = ListedLocationName(box.items, name);
    const int index = spelling ? box.findExact(*spelling) : -1;
    if (index < 0 || SameLocationName(name, "SEARCH")) {
        if (error) {
            *error = "No Location \"" + name + "\" in " + state().DataFolder;
            std::string listed;
            for (const std::string& item : box.items)
                if (item != "SEARCH")
                    listed += (listed.empty() ? "" : ", ") + item;
            *error += listed.empty() ? "; there are no Locations there" : "; the Locations there: " + listed;
        }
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

}  // namespace ruvezuv
