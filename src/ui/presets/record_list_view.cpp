/*
 * Shows records as rows of a flat tree widget and keeps their order and column widths in step with
 * state held outside Qt's own sorting. Rows are appended unsorted, and Sort puts them in order by
 * asking each item to compare itself through the shared sort state. Widths are recomputed whenever
 * the character width is set or the viewport is resized. After the sort state changes, Sort must
 * be called for rows and header arrow to follow.
 */
#include "ui/presets/record_list_view.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPalette>

namespace tactivo {

namespace {

// A row that sorts by the window's sort state rather than by Qt's text order.
class RecordListItem : public QTreeWidgetItem {
public:
    RecordListItem(const QStringList& texts, const ListSortState& sortState)
        : QTreeWidgetItem(texts), sortState_(sortState) {}

    // Qt's sort calls this for each comparison. The column comes from the shared state, not from
    // the tree's own sort column, and the direction is already part of the answer.
    bool operator<(const QTreeWidgetItem& other) const override {
        const int column = sortState_.column;
        return sortState_.SortsBefore(text(column), other.text(column));
    }

private:
    // A reference, so all rows see a changed column or direction at once; the state must outlive
    // the items.
    const ListSortState& sortState_;
};

}  // namespace

// The sort state is kept by reference and must outlive the view. The columns are moved into
// columns_, so the body has to read that member and not the emptied parameter.
RecordListView::RecordListView(std::vector<ColumnSpec> columns, const ListSortState& sortState,
                               QWidget* parent)
    : QTreeWidget(parent), columns_(std::move(columns)), sortState_(sortState) {
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAllColumnsShowFocus(true);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setContextMenuPolicy(Qt::CustomContextMenu);

    // The selection stays in its colours when the focus is elsewhere.
    QPalette colours = palette();
    // Copies the active colours into the inactive group, which Qt uses when the window is not
    // active.
    for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText}) {
        colours.setColor(QPalette::Inactive, role, colours.color(QPalette::Active, role));
    }
    setPalette(colours);

    QStringList titles;
    for (const ColumnSpec& column : columns_) titles << column.title;
    setColumnCount(static_cast<int>(columns_.size()));
    setHeaderLabels(titles);
    QHeaderView* header = this->header();
    // FitColumns hands out the spare width itself; a last section stretched by Qt would compete
    // with it.
    header->setStretchLastSection(false);
    header->setSectionsMovable(false);
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    // Users can drag the column borders, but the next FitColumns replaces the widths they set.
    header->setSectionResizeMode(QHeaderView::Interactive);
    for (int i = 0; i < columnCount(); ++i) {
        const ColumnSpec& column = columns_[static_cast<std::size_t>(i)];
        headerItem()->setTextAlignment(i, column.alignment | Qt::AlignVCenter);
        // A hidden column still holds its text, so Text can read a value from it that the user
        // does not see.
        if (column.widthChars == 0) setColumnHidden(i, true);
    }
}

// The row goes to the end, whatever the sort order, and the tree takes ownership of the item. Call
// Sort once after adding a batch.
void RecordListView::AppendRow(const QStringList& texts) {
    auto* item = new RecordListItem(texts, sortState_);
    for (int i = 0; i < columnCount(); ++i) {
        item->setTextAlignment(i, columns_[static_cast<std::size_t>(i)].alignment | Qt::AlignVCenter);
    }
    addTopLevelItem(item);
}

QString RecordListView::Text(int row, int column) const {
    // A row outside the list gives null here and so an empty string.
    const QTreeWidgetItem* item = topLevelItem(row);
    return item ? item->text(column) : QString();
}

std::vector<int> RecordListView::SelectedRows() const {
    std::vector<int> rows;
    // Walking by index gives ascending row numbers, an order that selectedItems() does not
    // promise.
    for (int row = 0; row < topLevelItemCount(); ++row) {
        if (topLevelItem(row)->isSelected()) rows.push_back(row);
    }
    return rows;
}

void RecordListView::SelectOnly(int row) {
    // Cleared first, so that a missing row still drops the old selection.
    clearSelection();
    if (QTreeWidgetItem* item = topLevelItem(row)) {
        setCurrentItem(item, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollToItem(item);
    }
}

void RecordListView::Sort() {
    // The items order themselves with the direction included, so Qt sorts "ascending".
    sortItems(sortState_.column, Qt::AscendingOrder);
    // Qt's styles draw the indicator of its descending order as an up arrow; ours points up
    // while the list ascends.
    header()->setSortIndicator(sortState_.column,
                               sortState_.ascending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

bool RecordListView::SortArrowUp() const {
    // Undoes the swap made in Sort: Qt's descending indicator stands for our ascending order.
    return header()->sortIndicatorOrder() == Qt::DescendingOrder;
}

int RecordListView::SortArrowColumn() const { return header()->sortIndicatorSection(); }

void RecordListView::SetCharWidth(int pixels) {
    charWidth_ = pixels;
    FitColumns();
}

void RecordListView::FitColumns() {
    // The width starts at 0, so resizes that arrive before SetCharWidth leave the columns alone.
    if (charWidth_ <= 0) return;
    // The viewport's width already excludes the frame and a visible vertical scroll bar, so the
    // columns fit what can be seen.
    const std::vector<int> widths = FitColumnWidths(columns_, charWidth_, viewport()->width());
    for (int i = 0; i < columnCount(); ++i) {
        if (!isColumnHidden(i)) header()->resizeSection(i, widths[static_cast<std::size_t>(i)]);
    }
}

std::vector<int> RecordListView::ColumnWidths() const {
    std::vector<int> widths;
    for (int i = 0; i < columnCount(); ++i) widths.push_back(isColumnHidden(i) ? 0 : columnWidth(i));
    return widths;
}

void RecordListView::keyPressEvent(QKeyEvent* event) {
    const bool arrow = event->key() == Qt::Key_Up || event->key() == Qt::Key_Down;
    // Applies only to a plain arrow key with a current row but no selection, such as after
    // clearSelection. With a modifier or a selection, Qt's own navigation runs.
    if (arrow && event->modifiers() == Qt::NoModifier && selectedItems().isEmpty() && currentItem()) {
        SelectOnly(indexOfTopLevelItem(currentItem()));
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

bool RecordListView::viewportEvent(QEvent* event) {
    const bool handled = QTreeWidget::viewportEvent(event);
    // A vertical scroll bar that appears or goes resizes the viewport without resizing the widget,
    // so the fitting hangs on this event. The base class handles it first, so its layout is up to
    // date when the widths change.
    if (event->type() == QEvent::Resize) FitColumns();
    return handled;
}

}  // namespace tactivo
