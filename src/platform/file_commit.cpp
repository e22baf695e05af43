// Writing several files as one set: temporaries first, then the renames with the previous versions
// kept aside, and a rollback when a rename fails.
#include <unistd.h>

#include <atomic>
#include <cctype>

#include "platform/file_system.h"

namespace ruvezuv {
namespace {

constexpr const char* kTemporaryMark = ".tmp-";

struct Staged {
    const FileWrite* file = nullptr;
    std::string temporary;
    std::optional<std::string> previous;  // the previous version, kept aside
    bool placed = false;
    bool keepPrevious = false;  // it could not be put back: left for the user under its temporary name
};

void removeLeftovers(FileSystem& fs, const std::vector<Staged>& staged) {
    for (const Staged& s : staged) {
        if (!s.placed && !s.temporary.empty())
            fs.removeFile(s.temporary);
        if (s.previous && !s.keepPrevious)
            fs.removeFile(*s.previous);
    }
}

// Puts back what the placed files replaced, last first; returns the files that could not be restored.
std::vector<std::string> rollBack(FileSystem& fs, std::vector<Staged>& staged) {
    std::vector<std::string> notRestored;
    for (auto it = staged.rbegin(); it != staged.rend(); ++it) {
        if (!it->placed)
            continue;
        std::string ignored;
        const bool restored = it->previous ? fs.renameFile(*it->previous, it->file->path, &ignored)
                                           : fs.removeFile(it->file->path);
        if (restored) {
            it->previous.reset();
        } else {
            it->keepPrevious = it->previous.has_value();
            notRestored.push_back(
                it->file->path + (it->previous ? " (its previous content is in " + *it->previous + ")" : ""));
        }
        it->placed = false;
        it->temporary.clear();
    }
    return notRestored;
}

CommitResult failure(const std::string& path, const std::string& error) {
    CommitResult r;
    r.ok = false;
    r.failedPath = path;
    r.error = error;
    return r;
}

}  // namespace

std::string CommitResult::message() const {
    if (ok)
        return {};
    std::string text = "Could not write the file " + failedPath + (error.empty() ? "" : ": " + error) + ".";
    if (notRestored.empty())
        return text + " No file was changed.";
    text += " These files could not be given their previous content back:";
    for (std::size_t i = 0; i < notRestored.size(); ++i)
        text += (i == 0 ? " " : ", ") + notRestored[i];
    return text + ".";
}

CommitResult FileSystem::commitFiles(const std::vector<FileWrite>& files) {
    std::vector<Staged> staged(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        staged[i].file = &files[i];
        std::string error;
        std::optional<std::string> temporary = writeTemporary(files[i].path, files[i].bytes, &error);
        if (!temporary) {
            removeLeftovers(*this, staged);
            return failure(files[i].path, error);
        }
        staged[i].temporary = *temporary;
    }
    for (Staged& s : staged) {
        std::string error;
        s.previous = keepAside(s.file->path, &error);
        if (!s.previous && !error.empty()) {
            removeLeftovers(*this, staged);
            return failure(s.file->path, error);
        }
    }
    // The short step: nothing but renames from here to the end.
    for (Staged& s : staged) {
        std::string error;
        if (!renameFile(s.temporary, s.file->path, &error)) {
            CommitResult r = failure(s.file->path, error);
            r.notRestored = rollBack(*this, staged);
            removeLeftovers(*this, staged);
            return r;
        }
        s.placed = true;
    }
    removeLeftovers(*this, staged);
    return {};
}

std::string TemporaryName(const std::string& path) {
    static std::atomic<unsigned long> counter{0};
    return path + kTemporaryMark + std::to_string(::getpid()) + "-" + std::to_string(++counter);
}

std::optional<long> TemporaryOwner(const std::string& name) {
    const std::size_t mark = name.rfind(kTemporaryMark);
    if (mark == std::string::npos || mark == 0)
        return std::nullopt;
    const std::string rest = name.substr(mark + std::string(kTemporaryMark).size());
    const std::size_t dash = rest.find('-');
    const auto digits = [](const std::string& s) {
        if (s.empty() || s.size() > 18)
            return false;
        for (const char c : s)
            if (!std::isdigit(static_cast<unsigned char>(c)))
                return false;
        return true;
    };
    if (dash == std::string::npos || !digits(rest.substr(0, dash)) || !digits(rest.substr(dash + 1)))
        return std::nullopt;
    return std::stol(rest.substr(0, dash));
}

}  // namespace ruvezuv
