#pragma once
#include <functional>
#include <string>
#include <vector>

#include "mainwin/main_window_form.h"
#include "platform/controls.h"

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace ruvezuv::ui {

// Pulling shows a form-model control in its widget; a widget is only touched where it differs, so a
// pull during typing never moves the cursor. Signals of the widget are blocked while it is pulled:
// only the user's own actions reach the handlers.
void pull(QLineEdit* edit, const TextBox& box);
void pull(QPlainTextEdit* edit, const TextBox& box);
void pull(QComboBox* combo, const ComboBox& box);
void pull(QCheckBox* check, const CheckBox& box);
void pull(QPushButton* button, const Button& model);
void pull(QAbstractButton* option, const OptionButton& model);
void pull(QLabel* label, const Label& model);

// A window's title from its form's caption.
void pullCaption(QWidget* window, const std::string& caption);

// A form's notes, one a line, in their label; hidden while there are none.
void pullNotes(QLabel* label, const std::vector<std::string>& notes);

// A pop-up menu of a form's entries with the keys they show; choosing entry i calls chosen(i). The menu
// is built again only when the number of entries changed.
void pullMenu(QMenu* menu, const std::vector<MenuEntry>& entries, const std::function<void(int)>& chosen);

// Pushing writes what the user did into the form model before the handler runs.
void pushText(ComboBox& box, const std::string& typed);

// A command button as every window of the program has them: named for its control, never the
// default button (Enter belongs to the table being edited), tall enough for its colour to be seen.
QPushButton* makeButton(QWidget* parent, const char* name);

// A label named for its control; a wrapping one breaks its text into lines at the label's width.
QLabel* makeLabel(QWidget* parent, const char* name, bool wraps = false);

}  // namespace ruvezuv::ui
