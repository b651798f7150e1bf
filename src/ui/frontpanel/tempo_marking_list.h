#pragma once

#include <QTreeWidget>

namespace tactivo {

// The list of tempo markings beside the tempo box: "Type" and "BPM" columns, and a hidden
// "Value" column with the tempo a row puts into the box. Its header is painted in the tempo
// panel's green.
class TempoMarkingList : public QTreeWidget {
public:
    static constexpr int kControlId = 120;
    static constexpr int kTypeColumn = 0;
    static constexpr int kBpmColumn = 1;
    static constexpr int kValueColumn = 2;

    explicit TempoMarkingList(QWidget* parent = nullptr);

    // The hidden value of a row; 0 for a row that does not exist.
    int RowValue(int row) const;
    // Fixed columns first, the spare width to "Type".
    void FitColumns();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int fixedColumnWidth_ = 0;
};

}  // namespace tactivo
