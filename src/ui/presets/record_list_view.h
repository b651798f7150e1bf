#pragma once

#include <QString>
#include <QStringList>
#include <QTreeWidget>
#include <vector>

#include "ui/presets/column_spec.h"
#include "ui/presets/list_sort_state.h"

namespace tactivo {

// The one list of a record list window: a report view of the window's columns, several rows
// selectable, whole rows selected, the selection as visible without the focus as with it. It
// keeps its column widths fitted to its width (including when a scroll bar comes or goes)
// and sorts with the window's sort state, showing the direction on the sort column's header.
class RecordListView : public QTreeWidget {
public:
    RecordListView(std::vector<ColumnSpec> columns, const ListSortState& sortState,
                   QWidget* parent);

    void AppendRow(const QStringList& texts);
    QString Text(int row, int column) const;
    int RowCount() const { return topLevelItemCount(); }

    // Selected rows in list order.
    std::vector<int> SelectedRows() const;
    // Selects and focuses row alone; a row that does not exist leaves nothing selected.
    void SelectOnly(int row);

    // Orders the rows by the sort state and marks its column in the header: an up arrow while
    // ascending, a down arrow while descending.
    void Sort();
    bool SortArrowUp() const;
    int SortArrowColumn() const;
    // One average character in pixels, as the column widths count them.
    void SetCharWidth(int pixels);
    void FitColumns();
    std::vector<int> ColumnWidths() const;

protected:
    bool viewportEvent(QEvent* event) override;
    // With nothing selected, the first Up or Down selects the row with the focus frame
    // instead of moving past it.
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::vector<ColumnSpec> columns_;
    const ListSortState& sortState_;
    int charWidth_ = 0;
};

}  // namespace tactivo
