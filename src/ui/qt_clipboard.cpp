#include "ui/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace ruvezuv::ui {

std::optional<std::string> QtClipboard::text() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return std::nullopt;
    return clipboard->text().toStdString();
}

void QtClipboard::clear() {
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->clear();
}

bool QtClipboard::setText(const std::string& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return false;
    clipboard->setText(QString::fromStdString(text));
    return true;
}

}  // namespace ruvezuv::ui
