#pragma once

#include <QString>
#include <QStringView>
#include <set>

namespace tactivo {

// How a record list is sorted: by one column, up or down. Numeric columns compare the numbers
// their texts hold; the others compare text as record names are compared (only A-Z folded, in
// code-unit order), so the order does not depend on the user's language.
struct ListSortState {
    int column = 0;
    bool ascending = true;
    std::set<int> numericColumns;
    // The locale's decimal separator, for the numeric columns.
    QString decimalSeparator = QStringLiteral(".");

    // A click on a header: another column becomes the sort column in the same direction;
    // the sort column itself turns the direction round.
    void ClickHeader(int clicked);
    // Whether a row whose sort-column text is first goes before one whose text is second.
    // Numbers that are equal give false, so such rows keep no defined order.
    bool SortsBefore(QStringView first, QStringView second) const;
};

// The number a cell shows: its digits, a minus sign anywhere makes it negative, and digits
// after the decimal separator are the fraction. Anything else is passed over.
double ReadListNumber(QStringView text, QStringView decimalSeparator);

}  // namespace tactivo
