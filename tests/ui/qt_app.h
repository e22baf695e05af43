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

// Runs the event loop until the condition holds or the time is up; true when it holds.
bool waitFor(const std::function<bool()>& condition, int timeoutMs = 5000);

}  // namespace ruvezuv::test
