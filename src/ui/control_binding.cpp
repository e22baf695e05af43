#include "ui/control_binding.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "ui/qt_colour.h"

namespace ruvezuv::ui {

namespace {

QString q(const std::string& s) {
    return QString::fromStdString(s);
}

void pullCommon(QWidget* widget, bool enabled, bool visible, const std::string& toolTip) {
    if (widget->isEnabled() != enabled)
        widget->setEnabled(enabled);
    // Hidden in the model means hidden; shown means shown whenever the window is.
    if (widget->isHidden() == visible)
        widget->setVisible(visible);
    if (widget->toolTip() != q(toolTip))
        widget->setToolTip(q(toolTip));
}

}  // namespace

void pull(QLineEdit* edit, const TextBox& box) {
    const QSignalBlocker block(edit);
    if (edit->text() != q(box.text)) {
        edit->setText(q(box.text));
        edit->setCursorPosition(0);
    }
    pullCommon(edit, box.enabled, box.visible, box.toolTip);
}

void pull(QComboBox* combo, const ComboBox& box) {
    const QSignalBlocker block(combo);
    QStringList items;
    items.reserve(static_cast<int>(box.items.size()));
    for (const std::string& item : box.items)
        items << q(item);
    bool same = combo->count() == items.size();
    for (int i = 0; same && i < items.size(); ++i)
        same = combo->itemText(i) == items[i];
    if (!same) {
        combo->clear();
        combo->addItems(items);
    }
    const int index = box.listIndex < combo->count() ? box.listIndex : -1;
    if (combo->currentIndex() != index)
        combo->setCurrentIndex(index);
    if (combo->isEditable()) {
        if (combo->currentText() != q(box.text))
            combo->setEditText(q(box.text));
    } else if (index < 0) {
        // A box with nothing chosen shows its caption ("Weight", "Energy Unit", ...).
        combo->setPlaceholderText(q(box.text));
    }
    pullCommon(combo, box.enabled, box.visible, box.toolTip);
}

void pull(QCheckBox* check, const CheckBox& box) {
    const QSignalBlocker block(check);
    if (check->text() != q(box.caption))
        check->setText(q(box.caption));
    if (check->isChecked() != box.checked)
        check->setChecked(box.checked);
    pullCommon(check, box.enabled, box.visible, check->toolTip().toStdString());
}

void pull(QPushButton* button, const Button& model) {
    if (button->text() != q(model.caption))
        button->setText(q(model.caption));
    QPalette palette = button->palette();
    const QColor colour = toQColor(model.backColour, QApplication::palette());
    if (palette.color(QPalette::Button) != colour) {
        palette.setColor(QPalette::Button, colour);
        button->setPalette(palette);
        // A long command gets no event loop until its next repaint: draw the new colour now.
        button->repaint();
    }
    pullCommon(button, model.enabled, model.visible, model.toolTip);
}

void pull(QAbstractButton* option, const OptionButton& model) {
    const QSignalBlocker block(option);
    if (option->text() != q(model.caption))
        option->setText(q(model.caption));
    if (option->isChecked() != model.value) {
        // Option buttons of one group exclude each other; the model may switch every one off.
        const bool exclusive = option->autoExclusive();
        option->setAutoExclusive(false);
        option->setChecked(model.value);
        option->setAutoExclusive(exclusive);
    }
    if (option->isHidden() == model.visible)
        option->setVisible(model.visible);
}

void pull(QLabel* label, const Label& model) {
    if (label->text() != q(model.caption))
        label->setText(q(model.caption));
    if (label->isHidden() == model.visible)
        label->setVisible(model.visible);
}

void pullCaption(QWidget* window, const std::string& caption) {
    if (window->windowTitle() != q(caption))
        window->setWindowTitle(q(caption));
}

void pullNotes(QLabel* label, const std::vector<std::string>& notes) {
    QStringList lines;
    for (const std::string& note : notes)
        lines << q(note);
    if (label->text() != lines.join('\n'))
        label->setText(lines.join('\n'));
    label->setVisible(!lines.isEmpty());
}

void pullMenu(QMenu* menu, const std::vector<MenuEntry>& entries, const std::function<void(int)>& chosen) {
    if (menu->actions().size() == static_cast<int>(entries.size()))
        return;
    menu->clear();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        QAction* action = menu->addAction(q(entries[i].caption));
        // The keys shown in the menu; in the table itself the clipboard key handling decides.
        action->setShortcut(QKeySequence(q(entries[i].shortcut)));
        action->setShortcutContext(Qt::WidgetShortcut);
        const int index = static_cast<int>(i);
        QObject::connect(action, &QAction::triggered, menu, [chosen, index] { chosen(index); });
    }
}

void pushText(ComboBox& box, const std::string& typed) {
    box.text = typed;
    box.listIndex = box.findExact(typed);
}

void pull(QPlainTextEdit* edit, const TextBox& box) {
    const QString text = QString::fromStdString(box.text);
    if (edit->toPlainText() != text) {
        const QSignalBlocker block(edit);
        edit->setPlainText(text);
    }
}

QPushButton* makeButton(QWidget* parent, const char* name) {
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    button->setMinimumHeight(28);
    return button;
}

QLabel* makeLabel(QWidget* parent, const char* name, bool wraps) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(wraps);
    return label;
}

}  // namespace ruvezuv::ui
