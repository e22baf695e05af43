#pragma once
#include <string>
#include <vector>

#include "model/messages.h"

namespace ruvezuv {

// The messages of a run kept in order, for a run that shows nobody (a batch line, a candidate).
class MessageLog : public MessageSink {
public:
    void showMessage(const std::string& text) override { messages.push_back(text); }
    std::vector<std::string> messages;
};

}  // namespace ruvezuv
