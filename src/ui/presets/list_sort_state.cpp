/*
 * Holds the ordering rules of a record list. A header click changes the column or the direction,
 * and the row comparison reads both each time it is called, choosing between parsed numbers and
 * record-name order by the current column.
 */
#include "ui/presets/list_sort_state.h"

#include "presets/record_names.h"

namespace tactivo {

namespace {
std::u16string_view View(QStringView text) {
    // The result borrows the characters, so it must not outlive the text behind it.
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}
}  // namespace

void ListSortState::ClickHeader(int clicked) {
    if (clicked == column) {
        ascending = !ascending;
    } else {
        column = clicked;
    }
}

bool ListSortState::SortsBefore(QStringView first, QStringView second) const {
    if (numericColumns.count(column) != 0) {
        const double a = ReadListNumber(first, decimalSeparator);
        const double b = ReadListNumber(second, decimalSeparator);
        // Descending swaps the operator instead of negating the result: negation would make equal
        // rows sort before each other, which a sort comparison must not do.
        return ascending ? a < b : a > b;
    }
    const int order = CompareRecordNames(View(first), View(second));
    return ascending ? order < 0 : order > 0;
}

double ReadListNumber(QStringView text, QStringView decimalSeparator) {
    double value = 0;
    double fractionStep = 0;  // 0 while reading the whole part
    bool negative = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Only the first separator counts; once fractionStep is set, later ones are skipped like
        // other characters.
        if (!decimalSeparator.isEmpty() && fractionStep == 0 &&
            text.sliced(i).startsWith(decimalSeparator)) {
            fractionStep = 0.1;
            // One less than the length, because the loop's own step adds the last one.
            i += decimalSeparator.size() - 1;
        } else if (c >= u'0' && c <= u'9') {
            const int digit = c.unicode() - u'0';
            if (fractionStep == 0) {
                value = value * 10 + digit;
            } else {
                // "-12.5" builds 1, then 12, then adds 5 * 0.1 to reach 12.5, and the sign is
                // applied at the end.
                value += digit * fractionStep;
                fractionStep /= 10;
            }
        } else if (c == u'-') {
            negative = true;
        }
    }
    return negative ? -value : value;
}

}  // namespace tactivo
