#include "mainwin/default_settings.h"

#include <cstdlib>
#include <string>

namespace ruvezuv {
namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string asFolder(std::string folder) {
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

}  // namespace

Settings DefaultSettings() {
    const std::string homeVar = environment("HOME");
    const std::string home = homeVar.empty() ? std::string(".") : homeVar;
    Settings s;
    s.formulationFolder = environment("RUVEZUV_FORMULATION_FOLDER");
    s.formulationFolder = s.formulationFolder.empty() ? home + "/.local/share/ruvezuv-growth/formulation/"
                                                      : asFolder(s.formulationFolder);
    s.gridSearchTracePath = environment("RUVEZUV_TRACE_FILE");
    if (s.gridSearchTracePath.empty()) {
        std::string state = environment("XDG_STATE_HOME");
        if (state.empty())
            state = home + "/.local/state";
        s.gridSearchTracePath = asFolder(state) + "ruvezuv-growth/AllVals.txt";
    }
    return s;
}

}  // namespace ruvezuv
