#pragma once
#include <memory>

#include "mainwin/main_window_fixture.h"
#include "platform/mdb/mdb_database.h"

namespace ruvezuv::test {

// The headless main window on the real Access reader, run in this process, for tests that write the
// database file themselves.
struct MdbMainWindowHarness : BasicMainWindowHarness<MdbDatabaseProvider> {
    MdbMainWindowHarness()
        : BasicMainWindowHarness(
              std::make_unique<MdbDatabaseProvider>(MdbDatabaseProvider::Isolation::InProcess)) {}
};

}  // namespace ruvezuv::test
