/*
 * Computes pixel widths for list columns in two passes: the first gives every column its base
 * width and totals the stretch weights, the second deals the spare pixels out by weight.
 */
#include "ui/presets/column_spec.h"

#include <algorithm>

namespace tactivo {

std::vector<int> FitColumnWidths(const std::vector<ColumnSpec>& columns, int charWidth,
                                 int clientWidth) {
    std::vector<int> widths;
    int used = 0;
    int stretchWeight = 0;
    for (const ColumnSpec& column : columns) {
        const int width = column.widthChars == 0 ? 0 : (column.widthChars + 2) * charWidth;
        widths.push_back(width);
        used += width;
        if (column.stretch && column.widthChars != 0) stretchWeight += column.widthChars + 2;
    }
    const int spare = std::max(0, clientWidth - used);
    // Also keeps a zero weight out of the division below.
    if (spare == 0 || stretchWeight == 0) return widths;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const ColumnSpec& column = columns[i];
        if (!column.stretch || column.widthChars == 0) continue;
        // With charWidth 6, clientWidth 300 and two stretch columns of 12 and 8 characters, the
        // bases are 84 and 60, the spare 156 and the weight 24. The shares 91 and 65 become 90 and
        // 64, so 298 pixels are used.
        const int share = spare * (column.widthChars + 2) / stretchWeight;
        widths[i] += std::max(0, share - 1);
    }
    return widths;
}

}  // namespace tactivo
