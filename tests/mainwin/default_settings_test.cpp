#include "mainwin/default_settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace ruvezuv {
namespace {

// Sets or clears an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DefaultSettings, FollowTheHomeAndStateFoldersUnlessOverridden) {
    ScopedEnv home("HOME", "/home/nutri");
    ScopedEnv formulation("RUVEZUV_FORMULATION_FOLDER", nullptr);
    ScopedEnv trace("RUVEZUV_TRACE_FILE", nullptr);
    {
        ScopedEnv state("XDG_STATE_HOME", nullptr);
        const Settings s = DefaultSettings();
        EXPECT_EQ(s.formulationFolder, "/home/nutri/.local/share/ruvezuv-growth/formulation/");
        EXPECT_EQ(s.gridSearchTracePath, "/home/nutri/.local/state/ruvezuv-growth/AllVals.txt");
    }
    {
        ScopedEnv state("XDG_STATE_HOME", "/var/state");
        EXPECT_EQ(DefaultSettings().gridSearchTracePath, "/var/state/ruvezuv-growth/AllVals.txt");
    }
    {
        ScopedEnv f("RUVEZUV_FORMULATION_FOLDER", "/srv/formulation");
        ScopedEnv t("RUVEZUV_TRACE_FILE", "/tmp/trace.txt");
        const Settings s = DefaultSettings();
        EXPECT_EQ(s.formulationFolder, "/srv/formulation/");  // a folder always ends in "/"
        EXPECT_EQ(s.gridSearchTracePath, "/tmp/trace.txt");
    }
}

}  // namespace
}  // namespace ruvezuv
