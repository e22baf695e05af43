#include "ui/main_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include "mainwin/selection.h"
#include "mainwin/startup.h"
#include "ui/control_binding.h"
#include "ui/desktop_session.h"
#include "ui/grid_item_model.h"
#include "ui/grid_view.h"
#include "ui/twips.h"

namespace ruvezuv::ui {

namespace {

QComboBox* makeCombo(QWidget* parent, bool editable, const char* name) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(editable);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMaxVisibleItems(16);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(6);
    return combo;
}

QLineEdit* makeEdit(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

}  // namespace

MainWindowView::MainWindowView(DesktopSession& session, AstartForm& form)
    : QMainWindow(nullptr), session_(session), form_(form) {
    setObjectName("Astart");
    auto* central = new QWidget(this);
    auto* top = new QGridLayout;
    top->addWidget(buildFlockBox(), 0, 0);
    top->addWidget(buildChoicesBox(), 0, 1);
    top->addWidget(buildRulesBox(), 1, 0, 1, 2);
    top->addWidget(buildCommandsBox(), 0, 2, 2, 1);
    top->setColumnStretch(0, 3);
    top->setColumnStretch(1, 2);
    auto* layout = new QVBoxLayout(central);
    layout->addLayout(top);
    buildDietTable();
    layout->addWidget(GridCurrFeed);
    layout->addStretch(1);
    setCentralWidget(central);
    buildMenus();
    status_ = new QLabel(this);
    statusBar()->addWidget(status_, 1);

    connectChoices();
    connectCommands();
    connectDietTable();
    pullForm();
    resize(twipsToPixels(form_.widthTwips, this), sizeHint().height());
}

QWidget* MainWindowView::buildFlockBox() {
    auto* box = new QGroupBox(tr("Location and flock"), this);
    auto* form = new QFormLayout(box);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    Location = makeCombo(box, true, "Location");
    Location->setMinimumContentsLength(10);
    Location->installEventFilter(this);
    if (Location->lineEdit())
        Location->lineEdit()->installEventFilter(this);
    TextWt = makeEdit(box, "TextWt");
    ComboSex = makeCombo(box, false, "ComboSex");
    TextQVL = makeEdit(box, "TextQVL");
    TextAge = makeEdit(box, "TextAge");
    ComboDiets = makeCombo(box, false, "ComboDiets");
    TextCost = makeEdit(box, "TextCost");
    TextCarcass = makeEdit(box, "TextCarcass");
    QWidget* fields[8] = {Location, TextWt, ComboSex, TextQVL, TextAge, ComboDiets, TextCost, TextCarcass};
    for (int i = 0; i < 8; ++i) {
        labels_[i] = new QLabel(box);
        labels_[i]->setBuddy(fields[i]);
        form->addRow(labels_[i], fields[i]);
    }
    return box;
}

QWidget* MainWindowView::buildChoicesBox() {
    auto* box = new QGroupBox(tr("Units and breeds"), this);
    auto* layout = new QFormLayout(box);
    layout->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    ComboWts = makeCombo(box, false, "ComboWts");
    ComboEnergy = makeCombo(box, false, "ComboEnergy");
    ComboAAs = makeCombo(box, false, "ComboAAs");
    ComboFeedCost = makeCombo(box, false, "ComboFeedCost");
    ComboMales = makeCombo(box, true, "ComboMales");
    ComboFemales = makeCombo(box, true, "ComboFemales");
    // Once an entry is picked a box shows only the entry; the labels keep saying what each box is for,
    // in the words the boxes show before a choice.
    layout->addRow(tr("Weight"), ComboWts);
    layout->addRow(tr("Energy Unit"), ComboEnergy);
    layout->addRow(tr("Amino Acids"), ComboAAs);
    layout->addRow(tr("Feed Cost"), ComboFeedCost);
    layout->addItem(new QSpacerItem(0, 8));
    layout->addRow(tr("Male Breed"), ComboMales);
    layout->addRow(tr("Female Breed"), ComboFemales);
    return box;
}

QWidget* MainWindowView::buildCommandsBox() {
    auto* box = new QGroupBox(tr("Commands"), this);
    auto* layout = new QVBoxLayout(box);
    Command1 = makeButton(box, "Command1");
    CommandCalibrate = makeButton(box, "CommandCalibrate");
    CommandNewRead = makeButton(box, "CommandNewRead");
    CommandSave = makeButton(box, "CommandSave");
    CommandImport = makeButton(box, "CommandImport");
    Command3 = makeButton(box, "Command3");
    Command2 = makeButton(box, "Command2");
    CommandChart = makeButton(box, "CommandChart");
    CommandChart->setText(tr("Growth Chart"));
    CommandChart->setToolTip(tr("Live weight, feed intake and meat yield of the last run by day"));
    for (QPushButton* b : {Command1, CommandCalibrate, CommandNewRead, CommandSave, CommandImport, Command3,
                           Command2, CommandChart})
        layout->addWidget(b);
    Option1 = new QRadioButton(box);
    Option1->setObjectName("Option1");
    Option2 = new QRadioButton(box);
    Option2->setObjectName("Option2");
    layout->addWidget(Option1);
    layout->addWidget(Option2);
    layout->addStretch(1);
    box->setMinimumWidth(twipsToPixels(3000, this));
    return box;
}

QWidget* MainWindowView::buildRulesBox() {
    auto* box = new QGroupBox(tr("Ratio rules for diet edits"), this);
    auto* layout = new QVBoxLayout(box);
    Check1 = new QCheckBox(box);
    Check1->setObjectName("Check1");
    Check2 = new QCheckBox(box);
    Check2->setObjectName("Check2");
    Check3 = new QCheckBox(box);
    Check3->setObjectName("Check3");
    layout->addWidget(Check1);
    layout->addWidget(Check2);
    layout->addWidget(Check3);
    return box;
}

void MainWindowView::buildDietTable() {
    GridCurrFeed = new GridView(form_.GridCurrFeed, this);
    GridCurrFeed->setObjectName("GridCurrFeed");
    // A Location's diet file does not name its diets: until a name is typed or read, the columns say
    // which diet they hold.
    GridCurrFeed->gridModel()->emptyColumnHeading = [](int col) {
        return QStringLiteral("Diet %1").arg(col);
    };
    GridCurrFeed->verticalHeader()->setMinimumWidth(twipsToPixels(1900, this));
    GridCurrFeed->horizontalHeader()->setDefaultSectionSize(twipsToPixels(1500, this));
    Popup1 = new QMenu(this);
    Popup1->setObjectName("Popup1");
    GridCurrFeed->setPopupMenu(Popup1);
}

void MainWindowView::buildMenus() {
    QMenu* file = menuBar()->addMenu(tr("&File"));
    QAction* save = file->addAction(tr("Save Grid as tab separated Text (*.txt)"));
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(save, &QAction::triggered, this, [this] { session_.popupCommand(4); });
    file->addSeparator();
    QAction* quit = file->addAction(tr("E&xit"));
    quit->setShortcut(QKeySequence::Quit);
    connect(quit, &QAction::triggered, this, &QWidget::close);

    QMenu* view = menuBar()->addMenu(tr("&View"));
    connect(view->addAction(tr("Growth Chart")), &QAction::triggered, this,
            [this] { CommandChart->click(); });
    connect(view->addAction(tr("History (Keep Track)")), &QAction::triggered, this,
            [this] { Option2->click(); });

    QMenu* help = menuBar()->addMenu(tr("&Help"));
    connect(help->addAction(tr("More Information")), &QAction::triggered, this, [this] { Option1->click(); });
}

void MainWindowView::pullLabels() {
    const Label* models[8] = {&form_.LabelLocation, &form_.LabelWt,    &form_.LabelSex,  &form_.LabelQVL,
                              &form_.LabelAge,      &form_.LabelDiets, &form_.LabelCost, &form_.LabelCarcass};
    for (int i = 0; i < 8; ++i)
        pull(labels_[i], *models[i]);
}

void MainWindowView::pullStatus() {
    QString text = QString::fromStdString(form_.statusText);
    const long evaluations = session_.evaluationsNow();
    // The logic's own status line names the evaluations when it has one.
    if (evaluations > 0 && text.isEmpty())
        text = tr("Evaluations: %1").arg(evaluations);
    if (status_->text() != text)
        status_->setText(text);
}

void MainWindowView::pullForm() {
    if (windowTitle() != QString::fromStdString(form_.caption))
        setWindowTitle(QString::fromStdString(form_.caption));
    pullLabels();
    pull(Location, form_.Location);
    pull(TextWt, form_.TextWt);
    pull(ComboSex, form_.ComboSex);
    pull(TextQVL, form_.TextQVL);
    pull(TextAge, form_.TextAge);
    pull(ComboDiets, form_.ComboDiets);
    pull(TextCost, form_.TextCost);
    pull(TextCarcass, form_.TextCarcass);
    pull(Check1, form_.Check1);
    pull(Check2, form_.Check2);
    pull(Check3, form_.Check3);
    pull(ComboWts, form_.ComboWts);
    pull(ComboEnergy, form_.ComboEnergy);
    pull(ComboAAs, form_.ComboAAs);
    pull(ComboFeedCost, form_.ComboFeedCost);
    pull(ComboMales, form_.ComboMales);
    pull(ComboFemales, form_.ComboFemales);
    pull(Command1, form_.Command1);
    pull(CommandCalibrate, form_.CommandCalibrate);
    pull(CommandNewRead, form_.CommandNewRead);
    pull(CommandSave, form_.CommandSave);
    pull(CommandImport, form_.CommandImport);
    pull(Command3, form_.Command3);
    pull(Command2, form_.Command2);
    pull(Option1, form_.Option1);
    pull(Option2, form_.Option2);

    if (Popup1->actions().size() != static_cast<int>(form_.Popup1.size())) {
        Popup1->clear();
        for (std::size_t i = 0; i < form_.Popup1.size(); ++i) {
            QAction* action = Popup1->addAction(QString::fromStdString(form_.Popup1[i].caption));
            // The keys shown in the menu; in the table itself the clipboard key handling decides.
            action->setShortcut(QKeySequence(QString::fromStdString(form_.Popup1[i].shortcut)));
            action->setShortcutContext(Qt::WidgetShortcut);
            const int index = static_cast<int>(i);
            connect(action, &QAction::triggered, this, [this, index] { session_.popupCommand(index); });
        }
    }
    const int gridHeight = twipsToPixels(form_.GridCurrFeedHeightTwips, this);
    if (GridCurrFeed->height() != gridHeight)
        GridCurrFeed->setFixedHeight(gridHeight);
    GridCurrFeed->refresh();
    pullStatus();
}

void MainWindowView::closeEvent(QCloseEvent* event) {
    if (session_.busy()) {
        event->ignore();
        return;
    }
    if (!closing_) {
        closing_ = true;
        session_.run([this] { EndProgram(session_.context()); });
    }
    event->accept();
}

void MainWindowView::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (!session_.busy())
        session_.run([this] { MainWindowResized(session_.context()); });
}

bool MainWindowView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && (watched == Location || watched == Location->lineEdit())) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Only a move to another control of this window counts as leaving the box; opening its own
        // list or switching windows does not.
        const bool leftBox = reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason ||
                             reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
        const QWidget* now = QApplication::focusWidget();
        const bool stillInside = now && (now == Location || Location->isAncestorOf(now));
        if (leftBox && !stillInside && !session_.busy())
            session_.run([this] { LocationLostFocus(session_.context()); });
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace ruvezuv::ui
