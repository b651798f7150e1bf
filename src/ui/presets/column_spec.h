#pragma once

#include <QString>
#include <vector>

namespace tactivo {

// One column of a record list.
struct ColumnSpec {
    QString title;
    int widthChars = 0;  // 0: a hidden column
    Qt::Alignment alignment = Qt::AlignLeft;
    bool stretch = false;  // takes a share of the width the others leave
};

// Pixel widths of the columns in a list whose client area is clientWidth pixels wide, where
// charWidth is one average character: n characters take (n + 2) characters, a hidden column
// none, and what is left over goes to the stretch columns in proportion to their n + 2, less
// one pixel each, so that no scroll bar appears.
std::vector<int> FitColumnWidths(const std::vector<ColumnSpec>& columns, int charWidth,
                                 int clientWidth);

}  // namespace tactivo
