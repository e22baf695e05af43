/*
 * Looks for an active modal widget every 5 ms, which works because a blocking dialog runs its own
 * event loop and timers keep firing in it. poll hands the dialog to the answer at the front of the
 * queue; ok, input, file and the rest only queue such answers through add. The script must
 * therefore be queued before the code that opens the dialogs runs.
 */
#include "ui/modal_script.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace ruvezuv::ui {

namespace {

void pressOnMessageBox(QWidget* dialog, QMessageBox::StandardButton which) {
    auto* box = qobject_cast<QMessageBox*>(dialog);
    if (!box) {
        if (auto* d = qobject_cast<QDialog*>(dialog))
            d->accept();
        return;
    }
    QAbstractButton* button = box->button(which);
    // Falls back from the asked button to the default one, then to the first, so a box without the
    // asked button still closes.
    if (!button)
        button = box->defaultButton();
    if (!button && !box->buttons().isEmpty())
        button = box->buttons().front();
    if (button)
        button->click();
}

void closeDialog(QWidget* dialog) {
    if (auto* d = qobject_cast<QDialog*>(dialog))
        d->reject();
    else
        dialog->close();
}

}  // namespace

QString dialogText(QWidget* dialog) {
    if (auto* box = qobject_cast<QMessageBox*>(dialog))
        return box->text();
    if (auto* input = qobject_cast<QInputDialog*>(dialog))
        return input->labelText();
    return dialog->windowTitle();
}

ModalScript::ModalScript() : timer_(new QTimer(this)) {
    timer_->setInterval(5);
    connect(timer_, &QTimer::timeout, this, &ModalScript::poll);
    timer_->start();
}

ModalScript::~ModalScript() = default;

void ModalScript::poll() {
    QWidget* modal = QApplication::activeModalWidget();
    // last_ stops later ticks from answering the same dialog again while it is closing.
    if (!modal || modal == last_ || !modal->isVisible())
        return;
    last_ = modal;
    seen << dialogText(modal);
    if (answers_.empty()) {
        if (acceptUnexpected) {
            pressOnMessageBox(modal, QMessageBox::Ok);
            return;
        }
        unexpected << dialogText(modal);
        closeDialog(modal);
        return;
    }
    // The answer leaves the queue before it is called, because it may open another dialog whose
    // event loop re-enters poll.
    Answer answer = std::move(answers_.front());
    answers_.pop_front();
    answer(modal);
}

void ModalScript::ok() {
    add([](QWidget* d) { pressOnMessageBox(d, QMessageBox::Ok); });
}

void ModalScript::yes() {
    add([](QWidget* d) { pressOnMessageBox(d, QMessageBox::Yes); });
}

void ModalScript::no() {
    add([](QWidget* d) { pressOnMessageBox(d, QMessageBox::No); });
}

void ModalScript::discard() {
    add([](QWidget* d) { pressOnMessageBox(d, QMessageBox::Discard); });
}

void ModalScript::input(const QString& text) {
    add([text](QWidget* d) {
        if (auto* input = qobject_cast<QInputDialog*>(d)) {
            input->setTextValue(text);
            input->accept();
        } else {
            closeDialog(d);
        }
    });
}

void ModalScript::inputDefault() {
    add([](QWidget* d) {
        if (auto* input = qobject_cast<QInputDialog*>(d))
            input->accept();
        else
            closeDialog(d);
    });
}

void ModalScript::file(const QString& path) {
    add([path](QWidget* d) {
        if (auto* dialog = qobject_cast<QFileDialog*>(d)) {
            dialog->selectFile(path);
            // accept is protected in QFileDialog but public in QDialog; the virtual call still
            // reaches the file dialog's own version.
            static_cast<QDialog*>(dialog)->accept();
        } else {
            closeDialog(d);
        }
    });
}

void ModalScript::cancel() {
    add([](QWidget* d) { closeDialog(d); });
}

}  // namespace ruvezuv::ui
