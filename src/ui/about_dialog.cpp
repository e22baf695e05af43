#include "ui/about_dialog.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ruvezuv_version.h"
#include "ui/program_icon.h"
#include "ui/twips.h"

namespace ruvezuv::ui {

namespace {

QFrame* separatorLine(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

}  // namespace

QString aboutDescription() {
    return QStringLiteral(
               "Altamix(TM).exe:  This Program computes growth based on nutrient content of feed.  The Cost "
               "of production is limited to feed costs determined by your input.") +
           QChar('\n') +
           QStringLiteral(
               "     Plumeta(TM).exe:  This Program is a multi-faceted tool that can Optimize Feed Costs to "
               "their lowest levels based on your needs for carcass composition, Feed Formulation is done so "
               "that Feed Cost and Ruvezuv Growth can be evaluated together.  Ingredient evaluation from "
               "feed "
               "trials can be done, as well.  Matching Matrix Values to the existing ingredients is an "
               "essential task with new ingredients and enzymes.") +
           QChar('\n') + QChar('\n') +
           QStringLiteral("More about the programs and their updates: www.quorvella.example");
}

AboutDialog::AboutDialog(AstartForm& mainForm, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint),
      mainForm_(mainForm) {
    setObjectName("frmAbout");
    setWindowTitle(" Quorvella Systems");
    setModal(false);

    picIcon = new QLabel(this);
    picIcon->setObjectName("picIcon");
    picIcon->setPixmap(programPixmap(48));
    lblTitle = new QLabel(tr("Ruvezuv Growth"), this);
    lblTitle->setObjectName("lblTitle");
    QFont titleFont = lblTitle->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.5);
    titleFont.setBold(true);
    lblTitle->setFont(titleFont);
    auto* subtitle = new QLabel(tr("Broiler growth from the diets you feed"), this);
    auto* version = new QLabel(tr("Version %1").arg(QString::fromLatin1(kVersion)), this);
    version->setObjectName("lblVersion");

    lblDescription = new QLabel(this);
    lblDescription->setObjectName("lblDescription");
    lblDescription->setWordWrap(true);
    lblDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblDescription->setText(aboutDescription());
    lblDescription->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont body = lblDescription->font();
    body.setPointSizeF(body.pointSizeF() * 0.92);
    lblDescription->setFont(body);

    Label2 = new QLabel(
        tr("Copyright Quorvella Systems. Growth predictions are estimates: check them in your own flocks."),
        this);
    Label2->setObjectName("Label2");
    Label2->setWordWrap(true);
    QFont small = Label2->font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    Label2->setFont(small);

    cmdOK = new QPushButton(tr("OK"), this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setDefault(true);
    cmdOK->setAutoDefault(true);
    // Esc closes the box as well: QDialog's reject, which ends in done() like OK.
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    auto* head = new QHBoxLayout;
    head->addWidget(picIcon, 0, Qt::AlignTop);
    auto* titles = new QVBoxLayout;
    titles->addWidget(lblTitle);
    titles->addWidget(subtitle);
    titles->addWidget(version);
    head->addLayout(titles, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(separatorLine(this));
    layout->addWidget(lblDescription, 1);
    layout->addWidget(separatorLine(this));
    auto* foot = new QHBoxLayout;
    foot->addWidget(Label2, 1);
    foot->addWidget(cmdOK, 0, Qt::AlignBottom);
    layout->addLayout(foot);

    setFixedSize(twipsToPixels(5730, this), twipsToPixels(4725, this));
}

void AboutDialog::done(int result) {
    mainForm_.moreInformationOption.value = false;
    QDialog::done(result);
}

}  // namespace ruvezuv::ui
