#pragma once
#include "feedimport/feed_import_form.h"
#include "platform/table_model.h"

namespace ruvezuv {

enum class PointerButton { Left, Right, Middle };

struct KeyModifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool any() const { return shift || ctrl || alt; }
};

inline constexpr int kDragThreshold = 5;  // pixels, as |dx| + |dy|

// Whether a press on cell (row, col) may turn into a drag: the left button alone, on a cell outside
// the fixed rows and columns that is selected (one of the selected rows in list-box mode, given by
// listRows; inside the selected range otherwise).
bool DragMayStart(const TableModel& grid, const ListBoxSelection* listRows, int row, int col,
                  PointerButton button, KeyModifiers modifiers);

// The detection after such a press, fed with the pointer messages while the pointer is captured. The
// reference position is that of the first motion, not of the press.
class DragDetection {
public:
    enum class Outcome { Pending, Drag, Click };
    explicit DragDetection(int threshold = kDragThreshold) : threshold_(threshold) {}

    Outcome motion(int x, int y);
    // A left-button release before the threshold was passed: a plain selection click.
    Outcome leftRelease();
    Outcome outcome() const { return outcome_; }

private:
    int threshold_;
    bool haveReference_ = false;
    int x0_ = 0;
    int y0_ = 0;
    Outcome outcome_ = Outcome::Pending;
};

// The plain selection click that ends a detection without a drag: in list-box mode the row under the
// pointer alone is selected, otherwise that cell becomes the selection.
void SelectionClick(TableModel& grid, ListBoxSelection* listRows, int row, int col);

}  // namespace ruvezuv
