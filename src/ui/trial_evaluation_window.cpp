#include "ui/trial_evaluation_window.h"
#include "gridclip/table_commands.h"
#include "mainwin/active_table.h"
#include "presentation/nutrient_words.h"
#include "ui/grid_item_model.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include "gridclip/gridclip.h"
#include "trial/grid_search.h"
#include "trial/trial_analysis.h"
#include "trial/trial_results.h"
#include "trial/trial_window.h"
#include "ui/control_binding.h"
#include "ui/desktop_session.h"
#include "ui/grid_view.h"
#include "ui/twips.h"

namespace ruvezuv::ui {

namespace {

// The nutrients by the one name every window uses ("Tryptophane %" shows as "Tryptophan %"); the
// table keeps the texts it was given.
void unifyNutrientNames(GridView* view) {
    view->gridModel()->rowHeading = [](int, const QString& text) {
        return QString::fromStdString(UnifiedNutrientHeading(text.toStdString()));
    };
}

QLabel* wrappedLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    return label;
}

}  // namespace

TrialEvaluationWindow::TrialEvaluationWindow(DesktopSession& session, TrialContext& ctx, QWidget* parent)
    : QWidget(parent, Qt::Window), session_(session), ctx_(ctx) {
    setObjectName("FrmTrial");
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName("SSTab1");
    SSTab1->addTab(buildInputTab(), {});
    SSTab1->addTab(buildOutcomeTab(), {});
    SSTab1->addTab(buildResultTab(), {});
    buildPopup();
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int tab) {
        if (tab == ctx_.form.SSTab1.current)
            return;
        session_.run([this, tab] { SelectTrialTab(ctx_.form, tab); });
    });
    status_ = new QLabel(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1, 1);
    layout->addWidget(status_);
    pullForm();
    resize(std::max(twipsToPixels(ctx_.form.widthTwips > 0 ? ctx_.form.widthTwips : 11300, this), 760), 600);
}

QWidget* TrialEvaluationWindow::buildInputTab() {
    auto* page = new QWidget;
    Label4 = wrappedLabel(page);
    Label4->setObjectName("Label4");
    TestFlockWt = new QLineEdit(page);
    TestFlockWt->setObjectName("TestFlockWt");
    TestQVL = new QLineEdit(page);
    TestQVL->setObjectName("TestQVL");
    TestAge = new QLineEdit(page);
    TestAge->setObjectName("TestAge");
    auto* inputs = new QFormLayout;
    QLineEdit* edits[3] = {TestFlockWt, TestQVL, TestAge};
    TextBox* boxes[3] = {&ctx_.form.TestFlockWt, &ctx_.form.TestQVL, &ctx_.form.TestAge};
    for (int i = 0; i < 3; ++i) {
        labels_[i] = new QLabel(page);
        labels_[i]->setBuddy(edits[i]);
        edits[i]->setMaximumWidth(twipsToPixels(1800, this));
        inputs->addRow(labels_[i], edits[i]);
        TextBox* box = boxes[i];
        connect(edits[i], &QLineEdit::textEdited, this,
                [box](const QString& t) { box->text = t.toStdString(); });
    }
    ComboIngred = new QComboBox(page);
    ComboIngred->setObjectName("ComboIngred");
    ComboIngred->setMinimumContentsLength(24);
    connect(ComboIngred, &QComboBox::activated, this,
            [this](int index) { ctx_.form.ComboIngred.select(index); });

    GridIngreds = new GridView(ctx_.form.GridIngreds, page);
    GridIngreds->setObjectName("GridIngreds");
    // A double-click chooses the ingredient of the row; typing (or F2) edits a cell.
    GridIngreds->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
    connectGrid(GridIngreds, ctx_.form.GridIngreds);
    GridIngreds->onDoubleClicked = [this] { session_.run([this] { ChooseIngredient(ctx_); }); };
    connect(GridIngreds->verticalHeader(), &QHeaderView::sectionDoubleClicked, this, [this](int section) {
        TableModel& g = ctx_.form.GridIngreds;
        g.setCurrent(section + g.fixedRows, g.fixedCols);
        session_.run([this] { ChooseIngredient(ctx_); });
    });
    GridIngreds->onKey = [this](QKeyEvent* e) { return ingredientKey(e); };

    Label6 = wrappedLabel(page);
    Label6->setObjectName("Label6");
    CommandAnal = makeButton(page, "CommandAnal");
    Command2 = makeButton(page, "Command2");
    connect(CommandAnal, &QPushButton::clicked, this,
            [this] { session_.run([this] { RunAnalysis(ctx_); }); });
    connect(Command2, &QPushButton::clicked, this,
            [this] { session_.run([this] { GridSearchClicked(ctx_); }); });

    auto* top = new QHBoxLayout;
    top->addLayout(inputs);
    top->addStretch(1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(CommandAnal);
    buttons->addWidget(Command2);
    buttons->addStretch(1);
    top->addLayout(buttons);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Label4);
    layout->addLayout(top);
    layout->addWidget(ComboIngred, 0, Qt::AlignLeft);
    layout->addWidget(GridIngreds);
    layout->addWidget(Label6);
    layout->addStretch(1);
    return page;
}

QWidget* TrialEvaluationWindow::buildOutcomeTab() {
    auto* page = new QWidget;
    Label5 = new QLabel(page);
    Label5->setObjectName("Label5");
    GridOutcome = new GridView(ctx_.form.GridOutcome, page);
    unifyNutrientNames(GridOutcome);
    GridOutcome->setObjectName("GridOutcome");
    connectGrid(GridOutcome, ctx_.form.GridOutcome);
    GridOutcome->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
    GridOutcome->onDoubleClicked = [this] { session_.run([this] { OutcomeDoubleClicked(ctx_); }); };
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Label5);
    layout->addWidget(GridOutcome, 1);
    return page;
}

QWidget* TrialEvaluationWindow::buildResultTab() {
    auto* page = new QWidget;
    GridResult = new GridView(ctx_.form.GridResult, page);
    unifyNutrientNames(GridResult);
    GridResult->setObjectName("GridResult");
    connectGrid(GridResult, ctx_.form.GridResult);
    Text1 = new QPlainTextEdit(page);
    Text1->setObjectName("Text1");
    Text1->setReadOnly(true);
    Text1->setMaximumHeight(fontMetrics().height() * 5 + 12);
    Text2 = new QLineEdit(page);
    Text2->setObjectName("Text2");
    Text3 = new QLineEdit(page);
    Text3->setObjectName("Text3");
    Text2->installEventFilter(this);
    Text3->installEventFilter(this);
    connect(Text2, &QLineEdit::textEdited, this,
            [this](const QString& t) { ctx_.form.Text2.text = t.toStdString(); });
    connect(Text3, &QLineEdit::textEdited, this,
            [this](const QString& t) { ctx_.form.Text3.text = t.toStdString(); });
    Command1 = makeButton(page, "Command1");
    connect(Command1, &QPushButton::clicked, this, [this] { session_.run([this] { EvaluateDose(ctx_); }); });

    auto* side = new QVBoxLayout;
    side->addWidget(Text1);
    side->addWidget(Text2);
    side->addWidget(Text3);
    side->addWidget(Command1);
    side->addStretch(1);
    auto* layout = new QHBoxLayout(page);
    layout->addWidget(GridResult, 1);
    auto* sideBox = new QWidget(page);
    sideBox->setLayout(side);
    sideBox->setFixedWidth(twipsToPixels(4800, this));
    layout->addWidget(sideBox);
    return page;
}

void TrialEvaluationWindow::buildPopup() {
    Popup = new QMenu(this);
    Popup->setObjectName("Popup");
    const MenuItem* items[4] = {&ctx_.form.Copyhot, &ctx_.form.Copyall, &ctx_.form.clear, &ctx_.form.apaste};
    for (int i = 0; i < 4; ++i) {
        QAction* action = Popup->addAction(QString::fromStdString(items[i]->caption));
        action->setVisible(items[i]->visible);
        connect(action, &QAction::triggered, this, [this, i] { popupCommand(i); });
    }
    for (GridView* view : {GridIngreds, GridOutcome, GridResult})
        view->setPopupMenu(Popup);
}

void TrialEvaluationWindow::connectGrid(GridView* view, TableModel& table) {
    view->onPressed = [this, &table] { TablePressed(ctx_.app.state(), table); };
}

void TrialEvaluationWindow::popupCommand(int index) {
    session_.run([this, index] {
        if (TableModel* grid = ctx_.app.state().ActiveGrid)
            RunTableCommand(*grid, ctx_.app.clipboard, TrialMenuCommand(index));
    });
}

bool TrialEvaluationWindow::ingredientKey(QKeyEvent* event) {
    // The ingredient table takes C, A, P or V and X as clipboard commands whatever the modifiers.
    const QString text = QKeySequence(event->key()).toString();
    const TableCommand command =
        text.size() == 1 ? LetterKeyCommand(text.at(0).toLatin1()) : TableCommand::None;
    if (command == TableCommand::None)
        return false;
    session_.run([&] { RunTableCommand(ctx_.form.GridIngreds, ctx_.app.clipboard, command); });
    return true;
}

bool TrialEvaluationWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == Text2)
            session_.run([this] { NameBoxClicked(ctx_.form); });
        else if (watched == Text3)
            session_.run([this] { DoseBoxClicked(ctx_.form); });
    } else if (event->type() == QEvent::KeyRelease && watched == Text3) {
        session_.run([this] { DoseKeyReleased(ctx_.form); });
    }
    return QWidget::eventFilter(watched, event);
}

void TrialEvaluationWindow::pullForm() {
    TrialForm& f = ctx_.form;
    if (windowTitle() != QString::fromStdString(f.caption))
        setWindowTitle(QString::fromStdString(f.caption));
    for (int i = 0; i < 3; ++i)
        if (SSTab1->tabText(i) != QString::fromStdString(f.SSTab1.captions[static_cast<std::size_t>(i)]))
            SSTab1->setTabText(i, QString::fromStdString(f.SSTab1.captions[static_cast<std::size_t>(i)]));
    if (SSTab1->currentIndex() != f.SSTab1.current) {
        const QSignalBlocker block(SSTab1);
        SSTab1->setCurrentIndex(f.SSTab1.current);
    }
    pull(Label4, f.Label4);
    pull(labels_[0], f.Label1);
    pull(labels_[1], f.Label2);
    pull(labels_[2], f.Label3);
    pull(TestFlockWt, f.TestFlockWt);
    pull(TestQVL, f.TestQVL);
    pull(TestAge, f.TestAge);
    pull(ComboIngred, f.ComboIngred);
    pull(Label6, f.Label6);
    pull(CommandAnal, f.CommandAnal);
    pull(Command2, f.Command2);
    pull(Label5, f.Label5);
    pull(Text1, f.Text1);
    pull(Text2, f.Text2);
    pull(Text3, f.Text3);
    pull(Command1, f.Command1);
    GridIngreds->setVisible(f.GridIngredsPlace.visible);
    // As tall as its rows: the ingredient rows are all there is to it.
    const int ingredsRows = std::max(0, f.GridIngreds.rows() - f.GridIngreds.fixedRows);
    GridIngreds->setFixedHeight(GridIngreds->horizontalHeader()->sizeHint().height() +
                                ingredsRows * GridIngreds->verticalHeader()->defaultSectionSize() +
                                2 * GridIngreds->frameWidth());
    if (f.gridResultHeaderHeightTwips > 0)
        GridResult->horizontalHeader()->setFixedHeight(twipsToPixels(f.gridResultHeaderHeightTwips, this));
    GridResult->horizontalHeader()->setDefaultAlignment(
        f.gridResultHeaderWraps ? Qt::AlignCenter | Qt::Alignment(Qt::TextWordWrap) : Qt::AlignCenter);
    GridIngreds->refresh();
    GridOutcome->refresh();
    GridResult->refresh();
    QString status = QString::fromStdString(f.statusText);
    if (f.evaluations > 0 && status.isEmpty())
        status = tr("Evaluations: %1").arg(f.evaluations);
    if (status_->text() != status)
        status_->setText(status);
}

}  // namespace ruvezuv::ui
