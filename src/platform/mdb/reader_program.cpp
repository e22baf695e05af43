#include "platform/mdb/reader_program.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <new>
#include <string>

#include "platform/mdb/mdb_reader.h"
#include "platform/mdb/wire_format.h"
#include "platform/write_all.h"

namespace ruvezuv::mdb {
namespace {

// The sanitizers reserve terabytes of address space for their shadow memory, so under them the
// reader runs with the time limit alone.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kLimitMemory = false;
#else
constexpr bool kLimitMemory = true;
#endif

void limitMemory() {
    if (!kLimitMemory)
        return;
    rlimit limit{};
    limit.rlim_cur = kReaderMemoryLimit;
    limit.rlim_max = kReaderMemoryLimit;
    ::setrlimit(RLIMIT_AS, &limit);
}

// The reading library prints warnings and page dumps on standard output; the reply gets a descriptor
// of its own and standard output goes to standard error (which the caller discards).
int takeStandardOutput() {
    const int reply = ::dup(STDOUT_FILENO);
    ::dup2(STDERR_FILENO, STDOUT_FILENO);
    return reply;
}

}  // namespace

int runReaderProgram(int argc, const char* const* argv) {
    if (argc < 2 || argc > 3) {
        const std::string usage = "usage: ruvezuv-mdb-read PATH [TABLE]\n";
        (void)!::write(STDERR_FILENO, usage.data(), usage.size());
        return 2;
    }
    limitMemory();
    const int reply = takeStandardOutput();
    if (reply < 0)
        return 1;
    const std::string path = argv[1];
    std::string bytes;
    try {
        bytes = argc == 2 ? encodeTableNames(readTableNames(path)) : encodeTable(readTable(path, argv[2]));
    } catch (const std::bad_alloc&) {
        const std::string why =
            "The database " + path + " is damaged: reading it needs far more memory than the file holds.";
        bytes = argc == 2 ? encodeTableNames(Result<std::vector<std::string>>::failure(why))
                          : encodeTable(Result<TableData>::failure(why));
    }
    const bool sent = WriteAll(reply, bytes);
    ::close(reply);
    return sent ? 0 : 1;
}

}  // namespace ruvezuv::mdb
