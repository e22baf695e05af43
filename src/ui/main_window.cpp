#include "ui/main_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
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
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QVBoxLayout>

#include "mainwin/selection.h"
#include "mainwin/startup.h"
#include "mainwin/unsaved_changes.h"
#include "platform/colour.h"
#include "presentation/limiting_words.h"
#include "presentation/nutrient_words.h"
#include "presentation/term_help.h"
#include "ui/control_binding.h"
#include "ui/desktop_session.h"
#include "ui/economics_panel.h"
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

// The caption with an underlined access key: the first `letter` of it (any case), or none.
QString withMnemonic(const std::string& caption, QChar letter) {
    QString text = QString::fromStdString(caption);
    text.replace('&', QStringLiteral("&&"));
    const int at = text.indexOf(letter, 0, Qt::CaseInsensitive);
    if (at >= 0)
        text.insert(at, '&');
    return text;
}

QString explained(Term term) {
    const TermText t = ExplainTerm(term);
    return QString::fromStdString(t.explanation) + QStringLiteral("\n(F1: Guide)");
}

UnitChoice unitsOf(const AstartForm& form) {
    return {form.ComboWts.listIndex, form.ComboEnergy.listIndex, form.ComboFeedCost.listIndex};
}

}  // namespace

MainWindowView::MainWindowView(DesktopSession& session, AstartForm& form)
    : QMainWindow(nullptr), session_(session), form_(form) {
    setObjectName("Astart");
    // Everything scrolls when the window is smaller than its contents (a laptop screen, a large scale
    // factor); a larger window gives its extra height to the diet table.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName("MainScroll");
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* central = new QWidget(scroll);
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
    // The economics of the Location and of its last run stand beside the diet table.
    auto* tableRow = new QHBoxLayout;
    tableRow->addWidget(GridCurrFeed, 1);
    // In a scroll area of its own, so that on a small screen it does not hold the table taller.
    auto* economicsScroll = new QScrollArea(central);
    economicsScroll->setObjectName("EconomicsScroll");
    economicsScroll->setWidgetResizable(true);
    economicsScroll->setFrameShape(QFrame::NoFrame);
    economicsScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Economics = new EconomicsPanel(session_.main().state.Economics, session_.main().state.LastEconomics);
    economicsScroll->setWidget(Economics);
    economicsScroll->setMinimumWidth(Economics->sizeHint().width() +
                                     economicsScroll->verticalScrollBar()->sizeHint().width() + 4);
    tableRow->addWidget(economicsScroll);
    layout->addLayout(tableRow, 1);
    LimitingLine = new QLabel(central);
    LimitingLine->setObjectName("LimitingLine");
    LimitingLine->setWordWrap(true);
    LimitingLine->setToolTip(explained(Term::LimitingNutrient));
    LimitingLine->setProperty("guideAnchor", QStringLiteral("limiting-nutrient"));
    layout->addWidget(LimitingLine);
    scroll->setWidget(central);
    setCentralWidget(scroll);
    buildMenus();
    status_ = new QLabel(this);
    status_->setObjectName("StatusLine");
    statusBar()->addWidget(status_, 1);
    DataFolderLabel = new QLabel(this);
    DataFolderLabel->setObjectName("DataFolderLabel");
    DataFolderLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    statusBar()->addPermanentWidget(DataFolderLabel);

    connectChoices();
    connectCommands();
    connectDietTable();
    pullForm();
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
    // The run's predictions, shown beside its cost and carcass figures; only the runs write them.
    TextPredictedQVL = makeEdit(box, "TextPredictedQVL");
    TextPredictedQVL->setReadOnly(true);
    TextPredictedAge = makeEdit(box, "TextPredictedAge");
    TextPredictedAge->setReadOnly(true);
    QWidget* fields[kFlockRows] = {Location,   TextWt,   ComboSex,    TextQVL,          TextAge,
                                   ComboDiets, TextCost, TextCarcass, TextPredictedQVL, TextPredictedAge};
    QWidget* rows[kFlockRows] = {Location,
                                 withUnit(TextWt, UnitWt, "UnitWt"),
                                 ComboSex,
                                 withUnit(TextQVL, UnitQVL, "UnitQVL"),
                                 withUnit(TextAge, UnitAge, "UnitAge"),
                                 ComboDiets,
                                 withUnit(TextCost, UnitCost, "UnitCost"),
                                 withUnit(TextCarcass, UnitCarcass, "UnitCarcass"),
                                 withUnit(TextPredictedQVL, UnitPredictedQVL, "UnitPredictedQVL"),
                                 withUnit(TextPredictedAge, UnitPredictedAge, "UnitPredictedAge")};
    // The boxes' own tool tips belong to the logic (old values after a run); the labels explain.
    const std::pair<int, Term> terms[] = {{1, Term::FlockWeight}, {3, Term::FeedConversion},
                                          {4, Term::FlockAge},    {5, Term::DietCount},
                                          {6, Term::CostPerBird}, {7, Term::Carcass}};
    for (int i = 0; i < kFlockRows; ++i) {
        labels_[i] = new QLabel(box);
        labels_[i]->setBuddy(fields[i]);
        form->addRow(labels_[i], rows[i]);
    }
    for (const auto& [i, term] : terms) {
        labels_[i]->setToolTip(explained(term));
        labels_[i]->setProperty("guideAnchor", QString::fromStdString(ExplainTerm(term).guideAnchor));
    }
    return box;
}

QWidget* MainWindowView::withUnit(QWidget* field, QLabel*& unit, const char* name) {
    auto* row = new QWidget(field->parentWidget());
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    field->setParent(row);
    // Room for a carcass text (" 0.000 ,  0.000") beside the longest unit.
    field->setMinimumWidth(field->fontMetrics().horizontalAdvance(QStringLiteral(" 0.000 ,  0.000  ")));
    layout->addWidget(field, 1);
    unit = new QLabel(row);
    unit->setObjectName(name);
    layout->addWidget(unit);
    return row;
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
    if (auto* aaLabel = qobject_cast<QLabel*>(layout->labelForField(ComboAAs))) {
        aaLabel->setToolTip(explained(Term::AminoAcidBasis));
        aaLabel->setProperty("guideAnchor",
                             QString::fromStdString(ExplainTerm(Term::AminoAcidBasis).guideAnchor));
    }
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

MainWindowView::~MainWindowView() {
    delete GridCurrFeed;
}

void MainWindowView::buildDietTable() {
    GridCurrFeed = new GridView(form_.GridCurrFeed, this);
    GridCurrFeed->setObjectName("GridCurrFeed");
    // A Location's diet file does not name its diets: until a name is typed or read, the columns say
    // which diet they hold.
    GridCurrFeed->gridModel()->emptyColumnHeading = [](int col) {
        return QStringLiteral("Diet %1").arg(col);
    };
    // Every row says what it holds in one name for all windows and in the Location's units; the cells
    // keep the headings the Location's file gave them (they are written back as they came).
    GridCurrFeed->gridModel()->rowHeading = [this](int row, const QString& text) {
        const std::string caption = DietRowCaption(row, unitsOf(form_));
        return caption.empty() ? text : QString::fromStdString(caption);
    };
    GridCurrFeed->gridModel()->columnToolTip = [this](int col) -> QString {
        for (const DietLimit& d : session_.dietLimits())
            if (d.diet == col && !DietLimitWords(d).empty())
                return tr("Limiting nutrient of the last run: %1")
                    .arg(QString::fromStdString(DietLimitWords(d)));
        return {};
    };
    GridCurrFeed->verticalHeader()->setMinimumWidth(twipsToPixels(1900, this));
    GridCurrFeed->horizontalHeader()->setDefaultSectionSize(twipsToPixels(1500, this));
    GridCurrFeed->setMinimumHeight(GridCurrFeed->verticalHeader()->defaultSectionSize() * 8);
    GridCurrFeed->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    Popup1 = new QMenu(this);
    Popup1->setObjectName("Popup1");
    GridCurrFeed->setPopupMenu(Popup1);
}

void MainWindowView::buildMenus() {
    FileMenu = menuBar()->addMenu(tr("&File"));
    OpenLocationAction = FileMenu->addAction(tr("Open Location\u2026"));
    OpenLocationAction->setShortcut(QKeySequence::Open);
    OpenLocationAction->setToolTip(
        tr("Choose a Location's calibration file (.clb) in any folder, as SEARCH does"));
    connect(OpenLocationAction, &QAction::triggered, this, [this] { session_.openLocation(); });
    IngredientLibraryAction = FileMenu->addAction(tr("Ingredient Library\u2026"));
    IngredientLibraryAction->setToolTip(
        tr("Prices and inclusion limits of the ingredients feeds are formulated from"));
    connect(IngredientLibraryAction, &QAction::triggered, this, [this] { session_.openIngredientLibrary(); });
    FileMenu->addSeparator();
    SaveGridAction = FileMenu->addAction(tr("Save Grid as tab separated Text (*.txt)"));
    SaveGridAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(SaveGridAction, &QAction::triggered, this, [this] { session_.saveGridAs(); });
    FileMenu->addSeparator();
    QAction* print = FileMenu->addAction(tr("Print\u2026"));
    print->setObjectName("PrintAction");
    print->setShortcut(QKeySequence::Print);
    connect(print, &QAction::triggered, this, [this] { session_.printReport(); });
    QAction* pdf = FileMenu->addAction(tr("Export PDF\u2026"));
    pdf->setObjectName("ExportPdfAction");
    connect(pdf, &QAction::triggered, this, [this] { session_.exportReportPdf(); });
    QAction* daily = FileMenu->addAction(tr("Export daily results\u2026"));
    daily->setObjectName("ExportDailyAction");
    connect(daily, &QAction::triggered, this, [this] { session_.exportDailyResults(); });
    FileMenu->addSeparator();
    QAction* quit = FileMenu->addAction(tr("E&xit"));
    quit->setShortcut(QKeySequence::Quit);
    connect(quit, &QAction::triggered, this, &QWidget::close);

    QMenu* run = menuBar()->addMenu(tr("R&un"));
    CalculateAction = run->addAction(tr("Calculate with Diets in Grid"));
    CalculateAction->setShortcut(QKeySequence(Qt::Key_F5));
    connect(CalculateAction, &QAction::triggered, this, [this] { Command1->click(); });
    CalibrateAction = run->addAction(tr("Calibrate Location"));
    CalibrateAction->setShortcut(QKeySequence(Qt::Key_F6));
    connect(CalibrateAction, &QAction::triggered, this, [this] { CommandCalibrate->click(); });
    run->addSeparator();
    OptimiseAction = run->addAction(tr("Optimise Programme\u2026"));
    OptimiseAction->setToolTip(
        tr("The most profitable energy and balanced protein of each feed, formulated "
           "at least cost from the ingredients file"));
    connect(OptimiseAction, &QAction::triggered, this, [this] { session_.openOptimiser(); });

    QMenu* view = menuBar()->addMenu(tr("&View"));
    connect(view->addAction(tr("Growth Chart")), &QAction::triggered, this,
            [this] { CommandChart->click(); });
    connect(view->addAction(tr("History (Keep Track)")), &QAction::triggered, this,
            [this] { Option2->click(); });

    HelpMenu = menuBar()->addMenu(tr("&Help"));
    GuideAction = HelpMenu->addAction(tr("Guide"));
    GuideAction->setShortcut(QKeySequence::HelpContents);
    connect(GuideAction, &QAction::triggered, this, [this] { session_.openGuide(guideAnchorHere()); });
    connect(HelpMenu->addAction(tr("More Information")), &QAction::triggered, this,
            [this] { Option1->click(); });
}

QString MainWindowView::guideAnchorHere() const {
    // F1 over an explained control opens the guide where it says more about it.
    for (const QWidget* w = QApplication::widgetAt(QCursor::pos()); w; w = w->parentWidget()) {
        const QString anchor = w->property("guideAnchor").toString();
        if (!anchor.isEmpty())
            return anchor;
        if (w == this)
            break;
    }
    return QStringLiteral("main-window");
}

void MainWindowView::tellStatus(const QString& text) {
    told_ = text;
    toldUntilMs_ = QDateTime::currentMSecsSinceEpoch() + 15000;
    pullStatus();
}

void MainWindowView::pullUnits() {
    const UnitChoice units = unitsOf(form_);
    if (units.weight == shownUnits_.weight && units.energy == shownUnits_.energy &&
        units.cost == shownUnits_.cost)
        return;
    shownUnits_ = units;
    const ResultBoxUnits words = ResultUnits(units);
    UnitWt->setText(QString::fromStdString(words.flockWeight));
    UnitQVL->setText(QString::fromStdString(words.feedConversion));
    UnitAge->setText(QString::fromStdString(words.age));
    // The predictions are in the units of the flock figures they are compared with.
    UnitPredictedQVL->setText(QString::fromStdString(words.feedConversion));
    UnitPredictedAge->setText(QString::fromStdString(words.age));
    UnitCost->setText(QString::fromStdString(words.costPerBird));
    UnitCarcass->setText(QString::fromStdString(words.carcass));
    GridCurrFeed->gridModel()->headingsChanged();
}

void MainWindowView::pullCommands() {
    nextStep_.observe(form_);
    const NextStep::Command next = nextStep_.next();
    // A command the logic painted as next that is not the one next step is shown plain.
    const auto command = [&](QPushButton* button, const Button& model, QChar key, NextStep::Command which) {
        Button shown = model;
        shown.caption = withMnemonic(model.caption, key).toStdString();
        if (which != NextStep::kCommands && which != next && shown.backColour == kPressNext)
            shown.backColour = kButtonFace;
        pull(button, shown);
    };
    command(Command1, form_.Command1, 'C', NextStep::Calculate);
    command(CommandCalibrate, form_.CommandCalibrate, 'L', NextStep::Calibrate);
    command(CommandNewRead, form_.CommandNewRead, 'R', NextStep::kCommands);
    command(CommandSave, form_.CommandSave, 'S', NextStep::Save);
    command(CommandImport, form_.CommandImport, 'I', NextStep::kCommands);
    command(Command3, form_.Command3, 'T', NextStep::kCommands);
    command(Command2, form_.Command2, 'E', NextStep::kCommands);
    if (!CommandChart->text().contains('&'))
        CommandChart->setText(withMnemonic(CommandChart->text().toStdString(), 'G'));
    OptionButton more = form_.Option1;
    more.caption = withMnemonic(more.caption, 'N').toStdString();
    pull(Option1, more);
    OptionButton track = form_.Option2;
    track.caption = withMnemonic(track.caption, 'K').toStdString();
    pull(Option2, track);
}

void MainWindowView::pullLabels() {
    const Label* models[kFlockRows] = {&form_.LabelLocation,    &form_.LabelWt,      &form_.LabelSex,
                                       &form_.LabelQVL,         &form_.LabelAge,     &form_.LabelDiets,
                                       &form_.LabelCost,        &form_.LabelCarcass, &form_.LabelPredictedQVL,
                                       &form_.LabelPredictedAge};
    for (int i = 0; i < kFlockRows; ++i)
        pull(labels_[i], *models[i]);
}

void MainWindowView::pullStatus() {
    QString text = QString::fromStdString(form_.statusText);
    if (!told_.isEmpty() && QDateTime::currentMSecsSinceEpoch() < toldUntilMs_ && text.isEmpty()) {
        if (status_->text() != told_)
            status_->setText(told_);
        return;
    }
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
    Economics->pullForm();
    pull(Location, form_.Location);
    pull(TextWt, form_.TextWt);
    pull(ComboSex, form_.ComboSex);
    pull(TextQVL, form_.TextQVL);
    pull(TextAge, form_.TextAge);
    pull(ComboDiets, form_.ComboDiets);
    pull(TextCost, form_.TextCost);
    pull(TextCarcass, form_.TextCarcass);
    pull(TextPredictedQVL, form_.TextPredictedQVL);
    pull(TextPredictedAge, form_.TextPredictedAge);
    pull(Check1, form_.Check1);
    pull(Check2, form_.Check2);
    pull(Check3, form_.Check3);
    pull(ComboWts, form_.ComboWts);
    pull(ComboEnergy, form_.ComboEnergy);
    pull(ComboAAs, form_.ComboAAs);
    pull(ComboFeedCost, form_.ComboFeedCost);
    pull(ComboMales, form_.ComboMales);
    pull(ComboFemales, form_.ComboFemales);
    pullCommands();
    pullUnits();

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
    GridCurrFeed->refresh();
    const QString limiting =
        QString::fromStdString(ruvezuv::LimitingLine(session_.dietLimits(), session_.flockLimit()));
    if (LimitingLine->text() != limiting)
        LimitingLine->setText(limiting);
    const QString folder =
        tr("Data folder: %1").arg(QString::fromStdString(session_.main().state.DataFolder));
    if (DataFolderLabel->text() != folder)
        DataFolderLabel->setText(folder);
    pullStatus();
}

void MainWindowView::closeEvent(QCloseEvent* event) {
    if (session_.busy()) {
        event->ignore();
        return;
    }
    if (!closing_) {
        // Closing (and Exit) first lets the user save or keep the Location's unsaved changes.
        bool leave = true;
        session_.run([this, &leave] { leave = AskToSaveChanges(session_.context()); });
        if (!leave) {
            event->ignore();
            return;
        }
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
