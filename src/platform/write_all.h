#pragma once
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <string>

namespace ruvezuv {

// Writes every byte to a file descriptor: write() may take fewer bytes than given, or be interrupted.
inline bool WriteAll(int fd, const std::string& bytes) {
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

}  // namespace ruvezuv
