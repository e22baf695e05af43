#include "ui/enzyme_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/control_binding.h"
#include "ui/desktop_session.h"
#include "ui/grid_view.h"
#include "ui/twips.h"

namespace ruvezuv::ui {

EnzymeWindow::EnzymeWindow(DesktopSession& session, QWidget* parent)
    : QWidget(parent, Qt::Window),
      session_(session),
      ctx_{session.context(), session.trialContext().trial, enzyme_} {
    setObjectName("FrmEnzyme1");
    LabelHelp = new QLabel(this);
    LabelHelp->setObjectName("LabelHelp");
    QFont heading = LabelHelp->font();
    heading.setBold(true);
    heading.setPointSizeF(heading.pointSizeF() * 1.3);
    LabelHelp->setFont(heading);

    ComboEnzyme = new QComboBox(this);
    ComboEnzyme->setObjectName("ComboEnzyme");
    ComboEnzyme->setMinimumContentsLength(20);
    connect(ComboEnzyme, &QComboBox::activated, this, [this](int index) {
        act([this, index] {
            enzyme_.form.ComboEnzyme.select(index);
            ChooseEnzyme(ctx_);
        });
    });
    ComboIngred = new QComboBox(this);
    ComboIngred->setObjectName("ComboIngred");
    ComboIngred->setMinimumContentsLength(20);
    connect(ComboIngred, &QComboBox::activated, this,
            [this](int index) { act([this, index] { enzyme_.form.ComboIngred.select(index); }); });

    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    Label2 = new QLabel(this);
    Label2->setObjectName("Label2");
    Label2->setWordWrap(true);
    Notes = new QLabel(this);
    Notes->setObjectName("Notes");
    Notes->setWordWrap(true);

    GridSelect = new GridView(enzyme_.form.GridSelect, this);
    GridSelect->setObjectName("GridSelect");
    // A double-click chooses the row's ingredient; typing (or F2) edits a cell.
    GridSelect->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
    GridSelect->onPressed = [this] { GridSelectPressed(ctx_); };
    GridSelect->onDoubleClicked = [this] {
        act([this] {
            GridSelectPressed(ctx_);
            ChooseEnzymeIngredient(ctx_);
        });
    };
    GridSelect->onKey = [this](QKeyEvent* e) {
        const int key = e->key();
        if (key != Qt::Key_C && key != Qt::Key_A && key != Qt::Key_P && key != Qt::Key_V && key != Qt::Key_X)
            return false;
        bool handled = false;
        act([&] { handled = GridSelectKey(ctx_, static_cast<char>(key)); });
        return handled;
    };

    Popup1 = new QMenu(this);
    Popup1->setObjectName("Popup1");
    GridSelect->setPopupMenu(Popup1);

    OKButton = makeButton(this, "OKButton");
    CancelButton = makeButton(this, "CancelButton");
    connect(OKButton, &QPushButton::clicked, this, [this] { act([this] { RecalculateDiets(ctx_); }); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { act([this] { CancelEnzyme(ctx_); }); });

    auto* choices = new QHBoxLayout;
    choices->addWidget(ComboEnzyme);
    choices->addWidget(ComboIngred);
    choices->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LabelHelp);
    layout->addLayout(choices);
    layout->addWidget(Label1);
    layout->addWidget(GridSelect);
    layout->addWidget(Label2);
    layout->addWidget(Notes);
    layout->addStretch(1);
    layout->addLayout(buttons);
    resize(std::max(twipsToPixels(12500, this), 820), 440);
}

EnzymeWindow::~EnzymeWindow() {
    // The table view reads the form model until it is gone, and the model goes before QWidget's
    // destructor would delete it.
    delete GridSelect;
}

void EnzymeWindow::act(const std::function<void()>& handler) {
    session_.run(handler);
    pullForm();
}

void EnzymeWindow::pullForm() {
    FrmEnzyme1Form& f = enzyme_.form;
    if (windowTitle() != QString::fromStdString(f.caption))
        setWindowTitle(QString::fromStdString(f.caption));
    pull(LabelHelp, f.LabelHelp);
    pull(ComboEnzyme, f.ComboEnzyme);
    pull(ComboIngred, f.ComboIngred);
    pull(Label1, f.Label1);
    pull(Label2, f.Label2);
    pull(OKButton, f.OKButton);
    pull(CancelButton, f.CancelButton);
    if (Popup1->actions().size() != static_cast<int>(f.Popup1.size())) {
        Popup1->clear();
        for (int i = 0; i < static_cast<int>(f.Popup1.size()); ++i) {
            const MenuEntry& entry = f.Popup1[static_cast<std::size_t>(i)];
            QAction* action = Popup1->addAction(QString::fromStdString(entry.caption));
            action->setShortcut(QKeySequence(QString::fromStdString(entry.shortcut)));
            action->setShortcutContext(Qt::WidgetShortcut);
            connect(action, &QAction::triggered, this,
                    [this, i] { act([this, i] { EnzymePopupCommand(ctx_, i); }); });
        }
    }
    QStringList notes;
    for (const std::string& note : f.notes)
        notes << QString::fromStdString(note);
    if (Notes->text() != notes.join('\n'))
        Notes->setText(notes.join('\n'));
    Notes->setVisible(!notes.isEmpty());
    if (f.GridSelectWidthTwips > 0)
        GridSelect->setFixedSize(twipsToPixels(f.GridSelectWidthTwips, this),
                                 std::max(twipsToPixels(f.GridSelectHeightTwips, this),
                                          GridSelect->horizontalHeader()->sizeHint().height() +
                                              (f.GridSelect.rows() - f.GridSelect.fixedRows) *
                                                  GridSelect->verticalHeader()->defaultSectionSize() +
                                              2 * GridSelect->frameWidth()));
    GridSelect->refresh();
    if (!f.visible && isVisible())
        hide();
}

void EnzymeWindow::showEvent(QShowEvent* event) {
    // Shown by "Add an Enzyme" inside the main window's handler: the loading belongs to it.
    OpenEnzymeWindow(ctx_);
    pullForm();
    QWidget::showEvent(event);
}

void EnzymeWindow::closeEvent(QCloseEvent* event) {
    // Closing with the title bar hides the window as "Recalculate Diets" does; it keeps its choices.
    enzyme_.form.visible = false;
    QWidget::closeEvent(event);
}

void registerFrmEnzyme1(DesktopSession& session) {
    session.registerWindow("FrmEnzyme1", [](DesktopSession& s) -> QWidget* { return new EnzymeWindow(s); });
}

}  // namespace ruvezuv::ui
