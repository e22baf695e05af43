#pragma once
#include "platform/clipboard.h"

namespace ruvezuv::ui {

// The system clipboard, as plain text (what a spreadsheet offers and takes).
class QtClipboard : public Clipboard {
public:
    std::optional<std::string> text() override;
    void clear() override;
    bool setText(const std::string& text) override;
};

}  // namespace ruvezuv::ui
