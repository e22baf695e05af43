#include "ui/grid_view.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <algorithm>

#include "ui/grid_item_model.h"
#include "ui/qt_colour.h"
#include "ui/twips.h"

namespace ruvezuv::ui {

namespace {

// Fills an editor with the cell's text once, when it opens. A refresh of the table while the editor
// is open (the main window greys a feed-weight cell on every key, Enter included, and Enter reaches
// the table before the editor commits) would otherwise put the old text back into the editor, and
// that old text would then be committed as the user's edit.
class TypedTextDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        static constexpr const char* kFilled = "ruvezuvEditorFilled";
        if (editor->property(kFilled).toBool())
            return;
        editor->setProperty(kFilled, true);
        QStyledItemDelegate::setEditorData(editor, index);
    }
};

}  // namespace

GridKey toGridKey(int qtKey) {
    switch (qtKey) {
        case Qt::Key_C:
            return GridKey::C;
        case Qt::Key_A:
            return GridKey::A;
        case Qt::Key_X:
            return GridKey::X;
        case Qt::Key_V:
            return GridKey::V;
        case Qt::Key_Insert:
            return GridKey::Insert;
        default:
            return GridKey::Other;
    }
}

GridView::GridView(TableModel& table, QWidget* parent)
    : QTableView(parent), table_(table), model_(new GridItemModel(table, this)) {
    setModel(model_);
    setItemDelegate(new TypedTextDelegate(this));
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::DoubleClicked);
    setContextMenuPolicy(Qt::NoContextMenu);
    setAlternatingRowColors(false);
    setWordWrap(false);
    horizontalHeader()->setSectionsClickable(false);
    verticalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(true);
    verticalHeader()->setHighlightSections(true);
    verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    const int rowHeight = fontMetrics().height() + 6;
    verticalHeader()->setDefaultSectionSize(rowHeight);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    corner_ = findChild<QAbstractButton*>();
    if (corner_)
        corner_->installEventFilter(this);
    horizontalHeader()->viewport()->installEventFilter(this);
    verticalHeader()->viewport()->installEventFilter(this);
    connect(model_, &GridItemModel::cellEdited, this, [this](int row, int col) {
        if (onCellEdited)
            onCellEdited(row, col);
    });
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        lastWidths_.clear();
        lastRow_ = lastCol_ = lastRowSel_ = lastColSel_ = -1;
    });
    refresh();
}

bool GridView::eventFilter(QObject* watched, QEvent* event) {
    // The heading row and column are cells of the table as well: a press on them is a press on the table.
    if (event->type() == QEvent::MouseButtonPress &&
        (watched == horizontalHeader()->viewport() || watched == verticalHeader()->viewport() ||
         watched == corner_)) {
        if (onPressed)
            onPressed();
        const auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::RightButton) {
            if (popup_)
                popup_->exec(press->globalPosition().toPoint());
            return true;
        }
    }
    // The top-left cell is the table's cell (0, 0) ("Diet Type"): the corner shows it like a heading.
    if (watched == corner_ && event->type() == QEvent::Paint && model_->rowOffset() > 0 &&
        model_->colOffset() > 0) {
        QPainter painter(corner_);
        QStyleOptionHeader option;
        option.initFrom(corner_);
        option.rect = corner_->rect();
        option.text = QString::fromStdString(table_.text(0, 0));
        option.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        option.position = QStyleOptionHeader::OnlyOneSection;
        corner_->style()->drawControl(QStyle::CE_Header, &option, &painter, corner_);
        return true;
    }
    return QTableView::eventFilter(watched, event);
}

void GridView::refresh() {
    const bool changed = model_->sync();
    horizontalHeader()->setVisible(model_->rowOffset() > 0 || table_.fixedRows > 0);
    verticalHeader()->setVisible(model_->colOffset() > 0 || table_.fixedCols > 0);
    const QColor background = toQColor(table_.gridBackground, QApplication::palette());
    if (viewport()->palette().color(QPalette::Base) != background) {
        QPalette palette = viewport()->palette();
        palette.setColor(QPalette::Base, background);
        viewport()->setPalette(palette);
    }
    applyWidths();
    if (changed && model_->columnCount() > 0)
        fitUnsizedColumns();
    applySelection();
    if (viewport())
        viewport()->update();
    if (corner_)
        corner_->update();
}

void GridView::applyWidths() {
    std::vector<int> widths(static_cast<std::size_t>(table_.cols()));
    for (int c = 0; c < table_.cols(); ++c)
        widths[static_cast<std::size_t>(c)] = table_.colWidth(c);
    if (widths == lastWidths_)
        return;
    lastWidths_ = widths;
    const int offset = model_->colOffset();
    // A narrow table without widths of its own shares the view's width among its columns; a wide one
    // (or one with widths) lets the columns without a width follow their contents.
    const bool anyWidth =
        std::any_of(widths.begin() + std::min<std::size_t>(static_cast<std::size_t>(offset), widths.size()),
                    widths.end(), [](int w) { return w > 0; });
    const bool stretch = !anyWidth && model_->columnCount() <= 6;
    horizontalHeader()->setSectionResizeMode(stretch ? QHeaderView::Stretch : QHeaderView::Interactive);
    for (int c = 0; c < table_.cols(); ++c) {
        const int twips = widths[static_cast<std::size_t>(c)];
        if (c < offset) {
            // The heading column is the vertical header.
            if (twips > 0)
                verticalHeader()->setFixedWidth(twipsToPixels(twips, this));
            else
                verticalHeader()->setMinimumWidth(0);
        } else if (twips > 0) {
            setColumnWidth(c - offset, twipsToPixels(twips, this));
        }
    }
}

void GridView::fitUnsizedColumns() {
    // Columns that the table gives no width follow their contents, never narrower than a number.
    if (horizontalHeader()->sectionResizeMode(0) == QHeaderView::Stretch)
        return;
    const int offset = model_->colOffset();
    const int minimum = fontMetrics().horizontalAdvance(QStringLiteral("0000.000")) + 8;
    for (int c = offset; c < table_.cols(); ++c) {
        if (table_.colWidth(c) > 0)
            continue;
        resizeColumnToContents(c - offset);
        if (columnWidth(c - offset) < minimum)
            setColumnWidth(c - offset, minimum);
    }
}

void GridView::applySelection() {
    if (table_.Row == lastRow_ && table_.Col == lastCol_ && table_.RowSel == lastRowSel_ &&
        table_.ColSel == lastColSel_)
        return;
    lastRow_ = table_.Row;
    lastCol_ = table_.Col;
    lastRowSel_ = table_.RowSel;
    lastColSel_ = table_.ColSel;
    if (!selectionModel())
        return;
    applying_ = true;
    const int ro = model_->rowOffset();
    const int co = model_->colOffset();
    const auto clampRow = [&](int r) { return std::clamp(r - ro, 0, std::max(0, model_->rowCount() - 1)); };
    const auto clampCol = [&](int c) {
        return std::clamp(c - co, 0, std::max(0, model_->columnCount() - 1));
    };
    const bool inside = table_.Row >= ro && table_.Col >= co && table_.Row < table_.rows() &&
                        table_.Col < table_.cols() && model_->rowCount() > 0 && model_->columnCount() > 0;
    if (!inside) {
        // The logic moved the current cell onto a heading (a copy does): nothing of the body is current.
        selectionModel()->clearSelection();
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    } else {
        const QModelIndex anchor = model_->index(table_.Row - ro, table_.Col - co);
        const QModelIndex end = model_->index(clampRow(table_.RowSel), clampCol(table_.ColSel));
        selectionModel()->setCurrentIndex(end, QItemSelectionModel::NoUpdate);
        selectionModel()->select(QItemSelection(anchor, end), QItemSelectionModel::ClearAndSelect);
        scrollTo(end);
    }
    applying_ = false;
}

void GridView::pushSelection() {
    if (applying_ || !selectionModel())
        return;
    const QModelIndex current = selectionModel()->currentIndex();
    if (!current.isValid())
        return;
    const int ro = model_->rowOffset();
    const int co = model_->colOffset();
    // Qt moves its current index to the end being extended; the table keeps the cell where the selection
    // started as its current cell and the moving end as the opposite corner.
    int anchorRow = current.row();
    int anchorCol = current.column();
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        if (!range.contains(current))
            continue;
        anchorRow = current.row() == range.top() ? range.bottom() : range.top();
        anchorCol = current.column() == range.left() ? range.right() : range.left();
        break;
    }
    table_.select(anchorRow + ro, anchorCol + co, current.row() + ro, current.column() + co);
    lastRow_ = table_.Row;
    lastCol_ = table_.Col;
    lastRowSel_ = table_.RowSel;
    lastColSel_ = table_.ColSel;
}

void GridView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    pushSelection();
}

void GridView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    QTableView::selectionChanged(selected, deselected);
    pushSelection();
}

void GridView::mousePressEvent(QMouseEvent* event) {
    if (onPressed)
        onPressed();
    if (event->button() == Qt::RightButton) {
        // The highlighted cells stay highlighted: the menu acts on them.
        if (popup_)
            popup_->exec(event->globalPosition().toPoint());
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

void GridView::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton && onDoubleClicked)
        onDoubleClicked();
}

void GridView::keyPressEvent(QKeyEvent* event) {
    pushSelection();
    if (onKey && onKey(event)) {
        event->accept();
        refresh();
        return;
    }
    QTableView::keyPressEvent(event);
}

}  // namespace ruvezuv::ui
