#pragma once
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialogs.h"

namespace ruvezuv {

// Dialogs answered from a queue, in order; every dialog shown is recorded. A dialog that finds no
// queued answer of its kind is an unexpected dialog: it is recorded in `unexpected` (tests assert it
// stays empty) and answered No / cancelled. Message boxes need no answer and are only recorded.
class ScriptedDialogs : public Dialogs {
public:
    struct Shown {
        std::string kind;  // "message", "yesno", "savechanges", "input", "open", "save"
        std::string text;  // message or prompt text, or the dialog title
        std::string title;
        std::string defaultAnswer;  // input box default, or the proposed file name
    };

    void queueYesNo(bool yes) { answers_.push_back({Kind::YesNo, yes, std::nullopt, std::nullopt}); }
    void queueInput(const std::string& answer) {
        answers_.push_back({Kind::Input, false, answer, std::nullopt});
    }
    // Answers the next input box with its own default.
    void queueInputDefault() { answers_.push_back({Kind::Input, false, std::nullopt, std::nullopt}); }
    void queueYesNoCancel(YesNoCancel choice) {
        answers_.push_back(
            {Kind::YesNoCancel, false, std::nullopt, std::nullopt, SaveChoice::Discard, choice});
    }
    void queueSaveChanges(SaveChoice choice) {
        answers_.push_back({Kind::SaveChanges, false, std::nullopt, std::nullopt, choice});
    }
    void queueOpen(std::optional<FileChoice> choice) {
        answers_.push_back({Kind::Open, false, std::nullopt, std::move(choice)});
    }
    void queueSave(std::optional<FileChoice> choice) {
        answers_.push_back({Kind::Save, false, std::nullopt, std::move(choice)});
    }

    void showMessage(const std::string& text) override;
    bool askYesNo(const std::string& text) override;
    // Shown as "yesnocancel"; unasked-for, the box is answered Cancel and noted as unexpected.
    YesNoCancel askYesNoCancel(const std::string& text) override;
    // Unasked-for, the box is answered Discard and noted as unexpected.
    SaveChoice askSaveChanges(const std::string& text) override;
    std::string inputBox(const std::string& prompt, const std::string& title,
                         const std::string& defaultAnswer) override;
    std::optional<FileChoice> openFile(const FileDialogRequest& request) override;
    std::optional<FileChoice> saveFile(const FileDialogRequest& request) override;

    std::vector<Shown> shown;
    std::vector<std::string> messages;    // the texts of OK message boxes, in order
    std::vector<std::string> unexpected;  // dialogs that found no queued answer
    bool allAnswersUsed() const { return answers_.empty(); }

private:
    enum class Kind { YesNo, YesNoCancel, Input, Open, Save, SaveChanges };
    struct Answer {
        Kind kind;
        bool yes;
        std::optional<std::string> input;
        std::optional<FileChoice> file;
        SaveChoice saveChoice = SaveChoice::Discard;
        YesNoCancel yesNoCancel = YesNoCancel::Cancel;
    };
    // The next queued answer when it is of the asked kind.
    std::optional<Answer> take(Kind kind);
    // A file dialog shown as `name` ("open", "save"): the queued file choice, or cancel.
    std::optional<FileChoice> fileDialog(Kind kind, const std::string& name,
                                         const FileDialogRequest& request);
    std::deque<Answer> answers_;
};

// Dialogs for batch work (the command line): messages are recorded, Yes/No questions answered with
// a fixed choice, input boxes with their proposed default, file dialogs with a preset choice or cancel.
class AutoDialogs : public Dialogs {
public:
    bool answerYes = true;
    std::optional<FileChoice> openChoice;
    std::optional<FileChoice> saveChoice;

    void showMessage(const std::string& text) override { messages.push_back(text); }
    bool askYesNo(const std::string& text) override {
        questions.push_back(text);
        return answerYes;
    }
    std::string inputBox(const std::string& prompt, const std::string& /*title*/,
                         const std::string& defaultAnswer) override {
        questions.push_back(prompt);
        return defaultAnswer;
    }
    std::optional<FileChoice> openFile(const FileDialogRequest&) override { return openChoice; }
    std::optional<FileChoice> saveFile(const FileDialogRequest&) override { return saveChoice; }

    std::vector<std::string> messages;
    std::vector<std::string> questions;
};

}  // namespace ruvezuv
