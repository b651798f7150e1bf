#include <gtest/gtest.h>

#include "ui/presets/column_spec.h"
#include "ui/presets/list_sort_state.h"

namespace tactivo {
namespace {

struct NumberCase {
    const char16_t* text;
    const char16_t* separator;
    double expected;
};

TEST(ListNumbers, ReadDigitsSignAndTheLocalesSeparator) {
    const NumberCase cases[] = {
        {u"100", u".", 100},
        {u"90", u".", 90},
        {u"-12", u".", -12},
        {u"12-", u".", -12},  // the minus sign may stand anywhere
        {u"1.5", u".", 1.5},
        {u"1,5", u",", 1.5},
        {u"1,5", u".", 15},  // not this locale's separator: passed over
        {u"1\u00a0234", u",", 1234},
        {u"", u".", 0},
        {u"[14]", u".", 14},
    };
    for (const NumberCase& c : cases) {
        EXPECT_DOUBLE_EQ(ReadListNumber(QStringView(c.text), QStringView(c.separator)), c.expected)
            << QString::fromUtf16(c.text).toStdString();
    }
}

struct TextCase {
    const char16_t* first;
    const char16_t* second;
    int expected;
};

TEST(ListText, SortsWithOnlyAsciiLettersFoldedInCodeUnitOrder) {
    const TextCase cases[] = {
        {u"apple", u"Banana", -1},
        {u"Banana", u"apple", 1},
        {u"ROCK", u"rock", 0},
        {u"Rock", u"Rocky", -1},
        {u"_x", u"a", -1},           // as if lower case: "_" comes before the letters
        {u"_x", u"A", -1},
        {u"\u00c4rger", u"Zebra", 1},  // no locale rules: code-unit order
        {u"\u00e4", u"\u00c4", 1},     // only A-Z are folded
    };
    ListSortState state;  // column 0, ascending, no numeric columns
    for (const TextCase& c : cases) {
        const QString first = QString::fromUtf16(c.first), second = QString::fromUtf16(c.second);
        state.ascending = true;
        EXPECT_EQ(state.SortsBefore(first, second), c.expected < 0)
            << first.toStdString() << " / " << second.toStdString();
        state.ascending = false;
        EXPECT_EQ(state.SortsBefore(first, second), c.expected > 0)
            << first.toStdString() << " / " << second.toStdString() << " descending";
    }
}

TEST(ListSortState, NumericColumnsCompareNumbersBothWays) {
    ListSortState state;
    state.column = 1;
    state.numericColumns = {1};
    EXPECT_TRUE(state.SortsBefore(u"90", u"100"));
    EXPECT_FALSE(state.SortsBefore(u"100", u"90"));
    EXPECT_FALSE(state.SortsBefore(u"100", u"100"));
    state.ascending = false;
    EXPECT_TRUE(state.SortsBefore(u"100", u"90"));
    EXPECT_FALSE(state.SortsBefore(u"100", u"100"));
    state.column = 0;  // not numeric: text order, reversed
    EXPECT_TRUE(state.SortsBefore(u"90", u"100"));
}

TEST(ListSortState, AClickTogglesTheSortColumnAndKeepsTheDirectionForAnother) {
    ListSortState state;
    state.ClickHeader(0);
    EXPECT_EQ(state.column, 0);
    EXPECT_FALSE(state.ascending);
    state.ClickHeader(1);
    EXPECT_EQ(state.column, 1);
    EXPECT_FALSE(state.ascending);
    state.ClickHeader(1);
    EXPECT_TRUE(state.ascending);
}

TEST(ColumnWidths, FixedColumnsTakeTheirCharactersAndTheStretchColumnTheRest) {
    const std::vector<ColumnSpec> presets = {
        {QStringLiteral("Name"), 12, Qt::AlignLeft, true},
        {QStringLiteral("Tempo"), 12},
        {QStringLiteral("Measure"), 12},
        {QStringLiteral("Subdiv"), 12},
        {QStringLiteral("ID"), 0},
    };
    // 4 columns of 14 characters of 6 pixels: 336 pixels; 100 spare go to "Name", less 1.
    EXPECT_EQ(FitColumnWidths(presets, 6, 436), (std::vector<int>{84 + 99, 84, 84, 84, 0}));
    // Too narrow: no share, and never a negative one.
    EXPECT_EQ(FitColumnWidths(presets, 6, 200), (std::vector<int>{84, 84, 84, 84, 0}));
}

TEST(ColumnWidths, SpareWidthIsSharedByTheStretchColumnsInProportion) {
    const std::vector<ColumnSpec> columns = {
        {QStringLiteral("A"), 2, Qt::AlignLeft, true},   // weight 4
        {QStringLiteral("B"), 10, Qt::AlignLeft, true},  // weight 12
        {QStringLiteral("C"), 0, Qt::AlignLeft, true},   // hidden: no share
    };
    // 16 characters of 5 pixels used, 160 spare: 40 and 120, less 1 each.
    EXPECT_EQ(FitColumnWidths(columns, 5, 240), (std::vector<int>{20 + 39, 60 + 119, 0}));
}

}  // namespace
}  // namespace tactivo
