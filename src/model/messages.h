#pragma once
#include <string>

namespace ruvezuv {

// Where the model and the logic hand the texts of their OK message boxes. The model shows nothing
// itself; the desktop program shows a message box, the command line writes to standard error, and
// tests record the texts.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void showMessage(const std::string& text) = 0;
};

}  // namespace ruvezuv
