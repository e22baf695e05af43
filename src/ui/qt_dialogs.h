#pragma once
#include <QString>
#include <QStringList>
#include <vector>

#include "platform/dialogs.h"

class QWidget;

namespace ruvezuv::ui {

// "CLB File | *.clb" (description and pattern pairs separated by "|") as Qt's file-dialog filter list.
QStringList toQtFilters(const std::string& filter);

// The modal dialogs of the logic as Qt dialogs: every box is modal over the window that is active when
// it opens and carries the application's title.
class QtDialogs : public Dialogs {
public:
    explicit QtDialogs(QString applicationTitle) : title_(std::move(applicationTitle)) {}

    void showMessage(const std::string& text) override;
    bool askYesNo(const std::string& text) override;
    SaveChoice askSaveChanges(const std::string& text) override;
    YesNoCancel askYesNoCancel(const std::string& text) override;
    std::string inputBox(const std::string& prompt, const std::string& title,
                         const std::string& defaultAnswer) override;
    std::optional<FileChoice> openFile(const FileDialogRequest& request) override;
    std::optional<FileChoice> saveFile(const FileDialogRequest& request) override;

    const QString& applicationTitle() const { return title_; }

    // No one is there to answer (the report from the command line): messages are collected, every
    // question is answered No (one with a way out Cancel), inputs and file dialogs are cancelled.
    void setUnattended(bool unattended) { unattended_ = unattended; }
    const std::vector<std::string>& collectedMessages() const { return collected_; }

private:
    std::optional<FileChoice> fileDialog(const FileDialogRequest& request, bool save);
    QString title_;
    bool unattended_ = false;
    std::vector<std::string> collected_;
};

}  // namespace ruvezuv::ui
