#pragma once
#include "platform/clipboard.h"
#include "platform/table_model.h"

namespace ruvezuv {

// A clipboard command of a table's pop-up menu or letter keys.
enum class TableCommand { None, CopyRange, CopyAll, Paste, Clear, SaveText };

// The main window's pop-up menu, in its order: Copy All, Copy Highlighted Cells, Paste, Clear
// Highlighted Cells, Save Grid as tab separated Text.
TableCommand MainMenuCommand(int index);
// The pop-up menu of the trial and enzyme windows, in its order: Copy Highlighted Cells, Copy All,
// Clear, Paste.
TableCommand TrialMenuCommand(int index);
// The letter keys of the trial ingredient table and the enzyme table, whatever the modifiers: C copies,
// A copies all, P or V pastes, X clears (it does not copy first).
TableCommand LetterKeyCommand(char letter);

// Runs a clipboard command on the table; false for None and SaveText, which the caller handles.
bool RunTableCommand(TableModel& table, Clipboard& clipboard, TableCommand command);

}  // namespace ruvezuv
