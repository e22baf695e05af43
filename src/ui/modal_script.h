#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>

class QTimer;
class QWidget;

namespace ruvezuv::ui {

// Answers modal dialogs as a user would, in the order they open: each answer is given the dialog
// widget and presses its buttons or fills it in. Used by the tests and by the screenshot tool, which
// drive the real windows. Every dialog seen is recorded with its text; a dialog that finds no answer
// left is closed (Escape) and recorded as unexpected.
class ModalScript : public QObject {
    Q_OBJECT
public:
    using Answer = std::function<void(QWidget*)>;
    ModalScript();
    ~ModalScript() override;

    void add(Answer answer) { answers_.push_back(std::move(answer)); }
    // Ready-made answers.
    void ok();                        // any message box: its OK (or default) button
    void yes();                       // a Yes/No box: Yes
    void no();                        // a Yes/No box: No
    void discard();                   // a Save/Discard/Cancel box: Discard
    void input(const QString& text);  // an input box: this text, then OK
    void inputDefault();              // an input box: its proposed text, then OK
    void file(const QString& path);   // a file dialog: this file, then accept
    void cancel();                    // any dialog: closed without an answer

    bool done() const { return answers_.empty(); }
    QStringList seen;        // the text (or title) of every dialog in the order they opened
    QStringList unexpected;  // dialogs that found no answer left
    // When set, dialogs beyond the script are answered with their default instead of being closed.
    bool acceptUnexpected = false;

private:
    void poll();
    std::deque<Answer> answers_;
    QTimer* timer_;
    QPointer<QWidget> last_;
};

// The text a dialog shows (message, prompt) or its title.
QString dialogText(QWidget* dialog);

}  // namespace ruvezuv::ui
