#include <gtest/gtest.h>

#include "gridclip/table_commands.h"
#include "platform/clipboard.h"

namespace ruvezuv {
namespace {

TableModel table3x3() {
    TableModel t(3, 3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            t.setText(r, c, std::to_string(r) + std::to_string(c));
    t.select(1, 1, 1, 2);
    return t;
}

TEST(TableCommands, MenusAndLetterKeysRunTheirClipboardCommandOnTheTable) {
    struct Case {
        const char* what;
        TableCommand command;
        const char* clipboardAfter;  // the clipboard held "P" before
        bool cleared;                // cells (1,1) and (1,2) emptied
        bool pasted;                 // "P" in the current cell
    };
    const Case cases[] = {
        {"main 0 Copy All", MainMenuCommand(0), "00\t01\t02\n10\t11\t12\n20\t21\t22", false, false},
        {"main 1 Copy Highlighted", MainMenuCommand(1), "11\t12", false, false},
        {"main 2 Paste", MainMenuCommand(2), "P", false, true},
        {"main 3 Clear", MainMenuCommand(3), "P", true, false},
        {"trial 0 Copy", TrialMenuCommand(0), "11\t12", false, false},
        {"trial 1 Copy All", TrialMenuCommand(1), "00\t01\t02\n10\t11\t12\n20\t21\t22", false, false},
        {"trial 2 Clear", TrialMenuCommand(2), "P", true, false},
        {"trial 3 Paste", TrialMenuCommand(3), "P", false, true},
        {"key c", LetterKeyCommand('c'), "11\t12", false, false},
        {"key A", LetterKeyCommand('A'), "00\t01\t02\n10\t11\t12\n20\t21\t22", false, false},
        {"key v", LetterKeyCommand('v'), "P", false, true},
        {"key P", LetterKeyCommand('P'), "P", false, true},
        {"key x clears without copying", LetterKeyCommand('x'), "P", true, false},
    };
    for (const Case& c : cases) {
        TableModel t = table3x3();
        MemoryClipboard clipboard;
        clipboard.contents = "P";
        EXPECT_TRUE(RunTableCommand(t, clipboard, c.command)) << c.what;
        EXPECT_EQ(clipboard.contents, c.clipboardAfter) << c.what;
        EXPECT_EQ(t.text(1, 2).empty(), c.cleared) << c.what;
        EXPECT_EQ(t.text(1, 1) == "P", c.pasted) << c.what;
    }
    EXPECT_EQ(MainMenuCommand(4), TableCommand::SaveText);
    for (const TableCommand none :
         {MainMenuCommand(5), MainMenuCommand(-1), TrialMenuCommand(4), LetterKeyCommand('Q')})
        EXPECT_EQ(none, TableCommand::None);
    TableModel t = table3x3();
    MemoryClipboard clipboard;
    EXPECT_FALSE(RunTableCommand(t, clipboard, TableCommand::SaveText));  // the caller asks where
    EXPECT_FALSE(RunTableCommand(t, clipboard, TableCommand::None));
    EXPECT_EQ(t.text(1, 1), "11");
}

}  // namespace
}  // namespace ruvezuv
