#include "platform/scripted_dialogs.h"

namespace ruvezuv {

std::optional<ScriptedDialogs::Answer> ScriptedDialogs::take(Kind kind) {
    if (answers_.empty() || answers_.front().kind != kind)
        return std::nullopt;
    Answer answer = std::move(answers_.front());
    answers_.pop_front();
    return answer;
}

void ScriptedDialogs::showMessage(const std::string& text) {
    shown.push_back({"message", text, "", ""});
    messages.push_back(text);
}

bool ScriptedDialogs::askYesNo(const std::string& text) {
    shown.push_back({"yesno", text, "", ""});
    if (auto a = take(Kind::YesNo))
        return a->yes;
    unexpected.push_back("yesno: " + text);
    return false;
}

YesNoCancel ScriptedDialogs::askYesNoCancel(const std::string& text) {
    shown.push_back({"yesnocancel", text, "", ""});
    if (auto a = take(Kind::YesNoCancel))
        return a->yesNoCancel;
    unexpected.push_back("yesnocancel: " + text);
    return YesNoCancel::Cancel;
}

SaveChoice ScriptedDialogs::askSaveChanges(const std::string& text) {
    shown.push_back({"savechanges", text, "", ""});
    if (auto a = take(Kind::SaveChanges))
        return a->saveChoice;
    unexpected.push_back("savechanges: " + text);
    return SaveChoice::Discard;
}

std::string ScriptedDialogs::inputBox(const std::string& prompt, const std::string& title,
                                      const std::string& defaultAnswer) {
    shown.push_back({"input", prompt, title, defaultAnswer});
    if (auto a = take(Kind::Input))
        return a->input ? *a->input : defaultAnswer;
    unexpected.push_back("input: " + prompt);
    return std::string();
}

std::optional<FileChoice> ScriptedDialogs::fileDialog(Kind kind, const std::string& name,
                                                      const FileDialogRequest& request) {
    shown.push_back({name, request.title, request.title, request.proposedName});
    if (auto a = take(kind))
        return a->file;
    unexpected.push_back(name + ": " + request.title);
    return std::nullopt;
}

std::optional<FileChoice> ScriptedDialogs::openFile(const FileDialogRequest& request) {
    return fileDialog(Kind::Open, "open", request);
}

std::optional<FileChoice> ScriptedDialogs::saveFile(const FileDialogRequest& request) {
    return fileDialog(Kind::Save, "save", request);
}

}  // namespace ruvezuv
