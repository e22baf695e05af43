#pragma once
#include <QWidget>

class QTextBrowser;

namespace ruvezuv::ui {

// Help > Guide: the program's guide (Markdown) in a text browser; a section can be opened by the
// anchor of its heading ("terms", "amino-acid-basis", ...: the heading text in lower case with
// dashes for blanks).
class GuideWindow : public QWidget {
    Q_OBJECT
public:
    explicit GuideWindow(const QString& markdownPath, QWidget* parent = nullptr);

    // Scrolls to the heading of `anchor`; an unknown or empty anchor shows the beginning.
    void showAnchor(const QString& anchor);
    QTextBrowser* browser() const { return browser_; }
    bool loaded() const { return loaded_; }

private:
    QTextBrowser* browser_ = nullptr;
    bool loaded_ = false;
};

// "Amino-acid basis" -> "amino-acid-basis".
QString headingAnchor(const QString& heading);

}  // namespace ruvezuv::ui
