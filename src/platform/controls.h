#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/colour.h"

namespace ruvezuv {

// Plain form models of the controls of a window. The logic reads and writes them; a Qt view binds
// to them (it pulls their state after every handler and on each explicit repaint request, and pushes
// the user's edits into them before it calls the handler).

struct TextBox {
    std::string text;
    std::string toolTip;
    bool enabled = true;
    bool visible = true;
};

struct Label {
    std::string caption;
    bool visible = true;
};

struct ComboBox {
    std::vector<std::string> items;
    int listIndex = -1;  // -1: no entry chosen
    std::string text;    // the shown (editable) text
    std::string toolTip;
    bool enabled = true;
    bool visible = true;

    // Picks an entry as a user would: list index and shown text follow.
    void select(int index) {
        listIndex = index;
        text = (index >= 0 && index < static_cast<int>(items.size())) ? items[static_cast<std::size_t>(index)]
                                                                      : std::string();
    }
    void clear() {
        items.clear();
        listIndex = -1;
        text.clear();
    }
    void addItem(const std::string& item) { items.push_back(item); }
    int findExact(const std::string& item) const {
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i] == item)
                return static_cast<int>(i);
        return -1;
    }
};

struct CheckBox {
    std::string caption;
    bool checked = false;
    bool enabled = true;
    bool visible = true;
};

struct Button {
    std::string caption;
    std::string toolTip;
    Colour backColour = kButtonFace;
    bool enabled = true;
    bool visible = true;
};

struct OptionButton {
    std::string caption;
    bool value = false;
    bool visible = true;
};

// What a window shows of the long command now running (calibration, trial analysis, grid search): a line
// for its status bar, the evaluations so far, and the repaints the command's progress listener asks for
// at once at every colour change. The headless front ends leave `repaintHook` empty; `repaintRequests`
// counts the calls so tests can see them.
struct LongCommandDisplay {
    std::string statusText;
    long evaluations = 0;
    std::function<void()> repaintHook;
    long repaintRequests = 0;
    void requestRepaint() {
        ++repaintRequests;
        if (repaintHook)
            repaintHook();
    }
};

}  // namespace ruvezuv
