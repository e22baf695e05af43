#pragma once
#include <optional>
#include <string>

namespace ruvezuv {

class Clipboard {
public:
    virtual ~Clipboard() = default;
    // No value when the clipboard cannot be read.
    virtual std::optional<std::string> text() = 0;
    virtual void clear() = 0;
    // False when the text could not be put on the clipboard.
    virtual bool setText(const std::string& text) = 0;
};

// A clipboard held in memory: the command line's and the tests'.
class MemoryClipboard : public Clipboard {
public:
    std::optional<std::string> text() override { return contents; }
    void clear() override { contents.clear(); }
    bool setText(const std::string& t) override {
        contents = t;
        return true;
    }
    std::string contents;
};

}  // namespace ruvezuv
