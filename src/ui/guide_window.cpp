#include "ui/guide_window.h"

#include <QFile>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace ruvezuv::ui {

QString headingAnchor(const QString& heading) {
    QString out;
    for (const QChar c : heading.trimmed().toLower()) {
        if (c.isLetterOrNumber())
            out += c;
        else if ((c == ' ' || c == '-') && !out.endsWith('-'))
            out += '-';
    }
    while (out.endsWith('-'))
        out.chop(1);
    return out;
}

GuideWindow::GuideWindow(const QString& markdownPath, QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("GuideWindow");
    setWindowTitle(tr("Guide"));
    browser_ = new QTextBrowser(this);
    browser_->setObjectName("GuideBrowser");
    browser_->setOpenExternalLinks(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(browser_);
    QFile file(markdownPath);
    if (!markdownPath.isEmpty() && file.open(QIODevice::ReadOnly)) {
        browser_->setMarkdown(QString::fromUtf8(file.readAll()));
        loaded_ = true;
    } else {
        browser_->setPlainText(tr("The guide (guide.md) was not found beside the program's data: %1")
                                   .arg(markdownPath.isEmpty() ? tr("no path") : markdownPath));
    }
}

void GuideWindow::showAnchor(const QString& anchor) {
    QTextDocument* doc = browser_->document();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() > 0 && !anchor.isEmpty() &&
            headingAnchor(block.text()) == anchor) {
            QTextCursor cursor(block);
            browser_->setTextCursor(cursor);
            // The heading at the top of the view, not only somewhere in it.
            browser_->verticalScrollBar()->setValue(browser_->verticalScrollBar()->maximum());
            browser_->ensureCursorVisible();
            return;
        }
    }
    browser_->moveCursor(QTextCursor::Start);
    browser_->ensureCursorVisible();
}

}  // namespace ruvezuv::ui
