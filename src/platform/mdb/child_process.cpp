#include "platform/mdb/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ruvezuv::mdb {
namespace {

// Far more than any table the program reads; a child that sends more is treated as looping.
constexpr std::size_t kMaxReplyBytes = std::size_t{1} << 30;

bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

[[noreturn]] void childMain(int fd, const std::function<std::string()>& work) {
    // The reading library reports problems, and dumps pages, on stdout and stderr; the parent
    // reports them as values instead.
    const int devNull = ::open("/dev/null", O_WRONLY);
    if (devNull >= 0) {
        ::dup2(devNull, STDOUT_FILENO);
        ::dup2(devNull, STDERR_FILENO);
        ::close(devNull);
    }
    bool ok = false;
    try {
        ok = writeAll(fd, work());
    } catch (...) {
        ok = false;
    }
    ::close(fd);
    // _exit: no atexit handlers or stream flushes of the parent's state run twice.
    ::_exit(ok ? 0 : 3);
}

enum class Outcome { Finished, TimedOut, TooLarge, ReadError };

Outcome readReply(int fd, std::chrono::steady_clock::time_point deadline, std::string& reply) {
    char buf[65536];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return Outcome::TimedOut;
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            return Outcome::ReadError;
        if (ready == 0)
            return Outcome::TimedOut;
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Outcome::ReadError;
        if (n == 0)
            return Outcome::Finished;
        reply.append(buf, static_cast<std::size_t>(n));
        if (reply.size() > kMaxReplyBytes)
            return Outcome::TooLarge;
    }
}

// Waits for the child until the deadline, then kills it; returns its wait status.
int reap(pid_t pid, std::chrono::steady_clock::time_point deadline, bool& killed) {
    int status = 0;
    killed = false;
    for (;;) {
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid)
            return status;
        if (r < 0 && errno != EINTR)
            return 0;
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(pid, SIGKILL);
            killed = true;
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            return status;
        }
        ::usleep(1000);
    }
}

}  // namespace

Result<std::string> runInChild(const std::function<std::string()>& work,
                               std::chrono::milliseconds timeLimit) {
    using R = Result<std::string>;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return R::failure(std::string("Cannot start the database reader: ") + std::strerror(errno));
    const pid_t pid = ::fork();
    if (pid < 0) {
        const int e = errno;
        ::close(fds[0]);
        ::close(fds[1]);
        return R::failure(std::string("Cannot start the database reader: ") + std::strerror(e));
    }
    if (pid == 0) {
        ::close(fds[0]);
        childMain(fds[1], work);
    }
    ::close(fds[1]);
    const auto deadline = std::chrono::steady_clock::now() + timeLimit;
    std::string reply;
    const Outcome outcome = readReply(fds[0], deadline, reply);
    ::close(fds[0]);
    bool killed = false;
    // After a finished reply the child only has to exit; give it a moment beyond the limit.
    const int status = reap(
        pid,
        outcome == Outcome::Finished ? deadline + std::chrono::seconds(2) : std::chrono::steady_clock::now(),
        killed);
    if (outcome == Outcome::TimedOut)
        return R::failure("reading did not finish within " +
                          std::to_string((timeLimit.count() + 999) / 1000) + " s");
    if (outcome == Outcome::TooLarge)
        return R::failure("the reader produced far more data than the file holds");
    if (outcome == Outcome::ReadError)
        return R::failure("the reader's reply could not be received");
    if (killed)
        return R::failure("the reader did not stop after its reply");
    if (WIFSIGNALED(status))
        return R::failure("the reader stopped on signal " + std::to_string(WTERMSIG(status)));
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return R::failure("the reader failed (exit status " + std::to_string(WEXITSTATUS(status)) + ")");
    return reply;
}

}  // namespace ruvezuv::mdb
