#pragma once
#include <QObject>

namespace ruvezuv::ui {

// A turn of the mouse wheel over a choice box or a number box changes its value only when the user
// has put the input focus there; otherwise it scrolls the page under it, as the user meant. The
// boxes no longer take the focus from the wheel. Installed on the application, it covers every
// window.
class WheelGuard : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace ruvezuv::ui
