#include "ui/feed_import_window.h"
#include "mainwin/active_table.h"

#include <QCloseEvent>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "ui/control_binding.h"
#include "ui/desktop_session.h"
#include "ui/grid_item_model.h"
#include "ui/twips.h"

namespace ruvezuv::ui {

namespace {

KeyModifiers modifiersOf(Qt::KeyboardModifiers m) {
    return {m.testFlag(Qt::ShiftModifier), m.testFlag(Qt::ControlModifier), m.testFlag(Qt::AltModifier)};
}

PointerButton buttonOf(Qt::MouseButton b) {
    return b == Qt::LeftButton    ? PointerButton::Left
           : b == Qt::RightButton ? PointerButton::Right
                                  : PointerButton::Middle;
}

}  // namespace

NutrientListView::NutrientListView(DesktopSession& session, FeedImportContext& ctx, QWidget* parent)
    : QTableView(parent), session_(session), ctx_(ctx), model_(new GridItemModel(ctx.form().Grid1, this)) {
    setModel(model_);
    setSelectionMode(QAbstractItemView::MultiSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    verticalHeader()->setVisible(false);
    horizontalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    startDrag = [this](const QString& text) { runDrag(text); };
    refresh();
}

std::pair<int, int> NutrientListView::cellAt(const QPoint& pos) const {
    const QModelIndex index = indexAt(pos);
    if (!index.isValid())
        return {-1, -1};
    return {index.row() + model_->rowOffset(), index.column() + model_->colOffset()};
}

void NutrientListView::refresh() {
    model_->sync();
    const TableModel& t = ctx_.form().Grid1;
    for (int c = 0; c < t.cols(); ++c)
        if (t.colWidth(c) > 0)
            setColumnWidth(c - model_->colOffset(), twipsToPixels(t.colWidth(c), this));
    applySelection();
}

void NutrientListView::applySelection() {
    if (!selectionModel())
        return;
    const QSignalBlocker block(selectionModel());
    QItemSelection selection;
    const int ro = model_->rowOffset();
    for (int row : ctx_.form().Grid1Selection.selectedRows()) {
        if (row - ro < 0 || row - ro >= model_->rowCount())
            continue;
        selection.select(model_->index(row - ro, 0), model_->index(row - ro, model_->columnCount() - 1));
    }
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    const TableModel& t = ctx_.form().Grid1;
    const QModelIndex current = model_->index(t.Row - ro, t.Col - model_->colOffset());
    if (current.isValid())
        selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
    viewport()->update();
}

void NutrientListView::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    const auto [row, col] = cellAt(event->position().toPoint());
    if (row < 0) {
        event->accept();
        return;
    }
    const Qt::KeyboardModifiers mods = event->modifiers();
    if (DragMayStart(ctx_.form().Grid1, &ctx_.form().Grid1Selection, row, col, buttonOf(event->button()),
                     modifiersOf(mods))) {
        // The pointer stays with this view until the button is released (Qt grabs it on a press).
        detection_.emplace(kDragThreshold);
        pressRow_ = row;
        pressCol_ = col;
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton) {
        const ListClick kind = mods.testFlag(Qt::ControlModifier) ? ListClick::Ctrl
                               : mods.testFlag(Qt::ShiftModifier) ? ListClick::Shift
                                                                  : ListClick::Plain;
        session_.run([&, row = row, col = col] { Grid1Clicked(ctx_.form(), row, col, kind); });
        refresh();
    }
    event->accept();
}

void NutrientListView::mouseMoveEvent(QMouseEvent* event) {
    if (!detection_) {
        event->accept();
        return;
    }
    const QPoint p = event->position().toPoint();
    if (detection_->motion(p.x(), p.y()) == DragDetection::Outcome::Drag) {
        detection_.reset();
        startDrag(QString::fromStdString(Grid1DragText(ctx_.form())));
    }
    event->accept();
}

void NutrientListView::mouseReleaseEvent(QMouseEvent* event) {
    if (detection_ && event->button() == Qt::LeftButton) {
        detection_->leftRelease();
        detection_.reset();
        const int row = pressRow_;
        const int col = pressCol_;
        const auto [underRow, underCol] = cellAt(event->position().toPoint());
        session_.run([&] {
            SelectionClick(ctx_.form().Grid1, &ctx_.form().Grid1Selection, underRow >= 0 ? underRow : row,
                           underRow >= 0 ? underCol : col);
        });
        refresh();
    }
    event->accept();
}

void NutrientListView::mouseDoubleClickEvent(QMouseEvent* event) {
    // A second press on the row it has just selected: no drag, only the list's selection click.
    mousePressEvent(event);
}

void NutrientListView::keyPressEvent(QKeyEvent* event) {
    // While a drag is being detected the keyboard is not listened to.
    if (detection_) {
        event->accept();
        return;
    }
    TableModel& t = ctx_.form().Grid1;
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        const int row = t.Row + (event->key() == Qt::Key_Up ? -1 : 1);
        if (row >= t.fixedRows && row < t.rows()) {
            const ListClick kind =
                event->modifiers().testFlag(Qt::ShiftModifier) ? ListClick::Shift : ListClick::Plain;
            session_.run([&] { Grid1Clicked(ctx_.form(), row, t.Col, kind); });
            refresh();
            scrollTo(model_->index(row - model_->rowOffset(), 0));
        }
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void NutrientListView::runDrag(const QString& text) {
    auto* drag = new QDrag(this);
    auto* mime = new QMimeData;
    mime->setText(text);
    drag->setMimeData(mime);
    drag->exec(Qt::CopyAction);
}

MatchTargetView::MatchTargetView(DesktopSession& session, FeedImportContext& ctx, QWidget* parent)
    : GridView(ctx.form().GridTarget, parent), session_(session), ctx_(ctx) {
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(true);
}

void MatchTargetView::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasText())
        event->acceptProposedAction();
    else
        event->ignore();
}

void MatchTargetView::dragMoveEvent(QDragMoveEvent* event) {
    if (event->mimeData()->hasText() && indexAt(event->position().toPoint()).isValid())
        event->acceptProposedAction();
    else
        event->ignore();
}

void MatchTargetView::dropEvent(QDropEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid() || !event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    const int row = index.row() + gridModel()->rowOffset();
    const int col = index.column() + gridModel()->colOffset();
    const std::string text = event->mimeData()->text().toStdString();
    bool taken = false;
    session_.run([&] { taken = DropOnTarget(ctx_, row, col, text); });
    if (taken)
        event->acceptProposedAction();
    else
        event->ignore();
    refresh();
    if (auto* window = qobject_cast<FeedImportWindow*>(this->window()))
        window->pullForm();
}

FeedImportWindow::FeedImportWindow(DesktopSession& session, QWidget* parent)
    : QWidget(parent, Qt::Window), session_(session), ctx_{session.context(), cloud_} {
    setObjectName("frmCloud");
    LoadFrmCloud(ctx_);

    menu = new QMenuBar(this);
    QMenu* file = menu->addMenu(tr("&File"));
    OpenBase = file->addAction(QString::fromStdString(cloud_.form.OpenBaseCaption));
    OpenBase->setObjectName("OpenBase");
    connect(OpenBase, &QAction::triggered, this, [this] { act([this] { OpenBaseClicked(ctx_); }); });

    Command2 = makeButton(this, "Command2");
    Command1 = makeButton(this, "Command1");
    Command3 = makeButton(this, "Command3");
    Undo = makeButton(this, "Undo");
    connect(Command2, &QPushButton::clicked, this, [this] { act([this] { Command2Clicked(ctx_); }); });
    connect(Command1, &QPushButton::clicked, this, [this] { act([this] { Command1Clicked(ctx_); }); });
    connect(Command3, &QPushButton::clicked, this, [this] { act([this] { FinishImport(ctx_); }); });
    connect(Undo, &QPushButton::clicked, this, [this] {
        GridTarget->pushSelection();
        act([this] { UndoClicked(ctx_); });
    });

    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    Label1->setWordWrap(true);
    Label2 = new QLabel(this);
    Label2->setObjectName("Label2");
    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName("Text1");
    Text1->setReadOnly(true);
    Text1->setMaximumHeight(fontMetrics().height() * 5 + 12);
    Notes = new QLabel(this);
    Notes->setObjectName("Notes");
    Notes->setWordWrap(true);
    MatchNote = new QLabel(this);
    MatchNote->setObjectName("MatchNote");
    MatchNote->setWordWrap(true);
    CostNote = new QLabel(this);
    CostNote->setObjectName("CostNote");
    CostNote->setWordWrap(true);
    AminoAcidNote = new QLabel(this);
    AminoAcidNote->setObjectName("AminoAcidNote");
    AminoAcidNote->setWordWrap(true);

    Grid1 = new NutrientListView(session_, ctx_, this);
    Grid1->setObjectName("Grid1");
    Grid1->setMinimumWidth(twipsToPixels(2800 + 600, this));
    GridTarget = new MatchTargetView(session_, ctx_, this);
    GridTarget->setObjectName("GridTarget");
    GridTarget->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
    GridTarget->setMinimumWidth(twipsToPixels(4000 + 300, this));
    GridTarget->onPressed = [this] { TablePressed(session_.context().state(), cloud_.form.GridTarget); };
    GridTarget->onCellEdited = [this](int row, int col) {
        act([this, row, col] { TargetEdited(ctx_, row, col); });
    };
    GridTarget->onDoubleClicked = [this] { act([this] { TargetDoubleClicked(ctx_); }); };
    connect(GridTarget->verticalHeader(), &QHeaderView::sectionDoubleClicked, this, [this](int section) {
        TableModel& g = cloud_.form.GridTarget;
        g.setCurrent(section + g.fixedRows, 1);
        act([this] { TargetDoubleClicked(ctx_); });
    });
    GridTarget->onKey = [this](QKeyEvent* e) {
        const GridKey key = toGridKey(e->key());
        if (key == GridKey::Other)
            return false;
        bool handled = false;
        const bool ctrl = e->modifiers().testFlag(Qt::ControlModifier);
        const bool shift = e->modifiers().testFlag(Qt::ShiftModifier);
        act([&] { handled = TargetKeyPressed(ctx_, key, ctrl, shift); });
        return handled;
    };

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {Command2, Command1, Undo, Command3})
        buttons->addWidget(b);
    buttons->addStretch(1);
    auto* tables = new QHBoxLayout;
    tables->addWidget(Grid1, 3);
    auto* right = new QVBoxLayout;
    right->addWidget(Label2);
    right->addWidget(GridTarget, 1);
    right->addWidget(MatchNote);
    tables->addLayout(right, 4);
    tables->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menu);
    layout->addWidget(Label1);
    layout->addLayout(tables, 1);
    layout->addWidget(Notes);
    layout->addWidget(CostNote);
    layout->addWidget(AminoAcidNote);
    layout->addWidget(Text1);
    pullForm();
    resize(std::max(twipsToPixels(12000, this), 800), 640);
}

FeedImportWindow::~FeedImportWindow() {
    // The table views read the form model until they are gone, and the model goes before QWidget's
    // destructor would delete them.
    delete Grid1;
    delete GridTarget;
}

void FeedImportWindow::act(const std::function<void()>& handler) {
    session_.run(handler);
    pullForm();
}

void FeedImportWindow::pullForm() {
    FrmCloudForm& f = cloud_.form;
    if (windowTitle() != QString::fromStdString(f.caption))
        setWindowTitle(QString::fromStdString(f.caption));
    pull(Command2, f.Command2);
    pull(Command1, f.Command1);
    pull(Command3, f.Command3);
    pull(Undo, f.Undo);
    pull(Label1, f.Label1);
    pull(Label2, f.Label2);
    pull(Text1, f.Text1);
    pull(MatchNote, f.MatchNote);
    pull(CostNote, f.CostNote);
    pull(AminoAcidNote, f.AminoAcidNote);
    QStringList notes;
    for (const std::string& note : f.notes)
        notes << QString::fromStdString(note);
    if (Notes->text() != notes.join('\n'))
        Notes->setText(notes.join('\n'));
    Notes->setVisible(!notes.isEmpty());
    Grid1->refresh();
    GridTarget->refresh();
    if (!f.visible && isVisible())
        hide();
}

void FeedImportWindow::showEvent(QShowEvent* event) {
    cloud_.form.visible = true;
    pullForm();
    QWidget::showEvent(event);
}

void FeedImportWindow::closeEvent(QCloseEvent* event) {
    // Closing hides the window; its tables stay for the next opening.
    cloud_.form.visible = false;
    QWidget::closeEvent(event);
}

void registerFrmCloud(DesktopSession& session) {
    session.registerWindow("frmCloud", [](DesktopSession& s) -> QWidget* { return new FeedImportWindow(s); });
}

}  // namespace ruvezuv::ui
