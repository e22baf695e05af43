#pragma once
#include <string>
#include <vector>

#include "model/messages.h"

namespace ruvezuv::test {

// Keeps the texts the model hands over, in order.
class RecordingSink : public MessageSink {
public:
    void showMessage(const std::string& text) override { texts.push_back(text); }
    std::vector<std::string> texts;
};

}  // namespace ruvezuv::test
