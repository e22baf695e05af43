#pragma once
#include <QString>
#include <functional>

class QWidget;

namespace ruvezuv::test {

// The one QApplication of the test program, created on first use (GoogleTest's main runs the tests).
void ensureQtApp();

// A base for fixtures whose members need the application: bases are built before members.
struct WithQtApp {
    WithQtApp() { ensureQtApp(); }
};

// How long a wait for the event loop gives up after: far beyond what any step takes under the sanitizers
// on a loaded two-core machine. A wait ends as soon as its condition holds, so only a hang costs this.
inline constexpr int kEventWaitMs = 60'000;
// The same for a whole optimisation in the background (several seconds in a normal build).
inline constexpr int kSearchWaitMs = 600'000;

// Runs the event loop until the condition holds or the time is up; true when it holds.
bool waitFor(const std::function<bool()>& condition, int timeoutMs = kEventWaitMs);

}  // namespace ruvezuv::test
