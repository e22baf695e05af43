#pragma once
#include <QObject>
#include <QSize>

class QWidget;

namespace ruvezuv::ui {

// Where a window opens: the size and position it had when last closed (when the program remembers
// them), else its default size beside the main window, never over the main window's commands; and
// always inside the screen's free area, so that a large scale factor cannot push it off screen.
class WindowPlacement : public QObject {
    Q_OBJECT
public:
    // `remember`: sizes and positions are kept in the program's settings between runs.
    explicit WindowPlacement(bool remember, QObject* parent = nullptr);

    // The main window: its remembered geometry or `preferred` (cut to the screen), centred.
    void placeMain(QWidget* main, QSize preferred);
    // Another window at its first showing: remembered, else beside `main`'s right edge, else left of
    // it, else over the main window's left part, clear of the area right of `keepClearX` (global x).
    void placeBeside(QWidget* window, const QWidget* main, int keepClearX, QSize preferred);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool restore(QWidget* window);
    void track(QWidget* window);

    bool remember_;
    int placedWithoutRoom_ = 0;
};

// The rectangle `r` moved and cut so that it lies inside `area`.
QRect fittedInto(QRect r, const QRect& area);

}  // namespace ruvezuv::ui
