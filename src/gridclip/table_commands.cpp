/*
 * Translates menu positions and letter keys into table commands and runs them through the grid
 * clipboard functions. Choosing and running are separate steps, so a caller can deal with SaveText
 * itself between them.
 */
#include "gridclip/table_commands.h"

#include <array>
#include <cctype>

#include "gridclip/gridclip.h"

namespace ruvezuv {
namespace {

// An index outside the array gives None: for the five entries of the main menu, both -1 and 5 do.
// The array order must match the menu's order, as the position is the sole link between them.
template <std::size_t N>
TableCommand at(const std::array<TableCommand, N>& order, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= N)
        return TableCommand::None;
    return order[static_cast<std::size_t>(index)];
}

}  // namespace

TableCommand MainMenuCommand(int index) {
    return at(std::array{TableCommand::CopyAll, TableCommand::CopyRange, TableCommand::Paste,
                         TableCommand::Clear, TableCommand::SaveText},
              index);
}

TableCommand TrialMenuCommand(int index) {
    return at(
        std::array{TableCommand::CopyRange, TableCommand::CopyAll, TableCommand::Clear, TableCommand::Paste},
        index);
}

TableCommand LetterKeyCommand(char letter) {
    // The cast matters because toupper is undefined for negative char values other than EOF.
    switch (std::toupper(static_cast<unsigned char>(letter))) {
        case 'C':
            return TableCommand::CopyRange;
        case 'A':
            return TableCommand::CopyAll;
        case 'P':
        case 'V':
            return TableCommand::Paste;
        case 'X':
            return TableCommand::Clear;
        default:
            return TableCommand::None;
    }
}

bool RunTableCommand(TableModel& table, Clipboard& clipboard, TableCommand command) {
    switch (command) {
        case TableCommand::CopyRange:
            CopyRange(table, clipboard);
            return true;
        case TableCommand::CopyAll:
            CopyAll(table, clipboard);
            return true;
        case TableCommand::Paste:
            PasteText(table, clipboard);
            return true;
        case TableCommand::Clear:
            ClearRange(table);
            return true;
        case TableCommand::None:
        // Leaving the switch returns false, which tells the caller that the table was not touched.
        case TableCommand::SaveText:
            break;
    }
    return false;
}

}  // namespace ruvezuv
