#pragma once
#include <chrono>
#include <memory>
#include <string>

#include "platform/database.h"

namespace ruvezuv {

// Access (.mdb) files read with mdbtools' libmdb, Jet 3 and Jet 4, read-only.
//
// libmdb can loop for ever on a damaged file (measured: byte-corrupted and truncated copies of real
// files hang its catalog reader), so by default every read runs in a child process with a time limit;
// a damaged file then gives an error value and the program keeps the user's unsaved work. InProcess
// is for the tools that have nothing to lose. An open database reads each table once and answers
// later requests for it from memory; open the file again to see changes made since.
class MdbDatabaseProvider : public DatabaseProvider {
public:
    enum class Isolation { ChildProcess, InProcess };
    static constexpr std::chrono::milliseconds kDefaultTimeLimit{20000};

    explicit MdbDatabaseProvider(Isolation isolation = Isolation::ChildProcess,
                                 std::chrono::milliseconds timeLimit = kDefaultTimeLimit)
        : isolation_(isolation), timeLimit_(timeLimit) {}

    Result<std::unique_ptr<Database>> open(const std::string& path) override;

private:
    Isolation isolation_;
    std::chrono::milliseconds timeLimit_;
};

}  // namespace ruvezuv
