/*
 * Shows the list in a real window, grabs its picture and compares where the text starts in each
 * column's title and in the first row's cell. Both are measured as dark pixels from one pixel
 * inside the column's left edge, so the two offsets can be compared directly.
 */
#include "ui/frontpanel/tempo_marking_list.h"

#include <QHeaderView>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

namespace tactivo {
namespace {

// The leftmost column of dark (text) pixels inside `area` of the image, from the area's left.
std::optional<int> TextStart(const QImage& image, const QRect& area) {
    // Going column by column from the left makes the first dark pixel found the leftmost one,
    // whatever its row.
    for (int x = area.left(); x <= area.right(); ++x) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            if (qGray(image.pixel(x, y)) < 100) return x - area.left();
        }
    }
    return std::nullopt;
}

TEST(TempoMarkingListHeader, TitlesStartWhereTheRowTextsStart) {
    TempoMarkingList list;
    list.resize(220, 240);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    const QImage shot = list.grab().toImage();
    const QHeaderView* header = list.header();
    const QPoint headerAt = header->mapTo(&list, QPoint(0, 0));
    const QPoint rowsAt = list.viewport()->mapTo(&list, QPoint(0, 0));
    for (int column : {TempoMarkingList::kTypeColumn, TempoMarkingList::kBpmColumn}) {
        // One pixel is left out on every side, so that the header's border is not taken for text.
        const QRect title(headerAt.x() + header->sectionViewportPosition(column) + 1, headerAt.y() + 1,
                          header->sectionSize(column) - 2, header->height() - 2);
        QRect cell = list.visualRect(list.model()->index(0, column));
        // visualRect answers in the viewport's coordinates, while the picture covers the whole
        // widget, header included, so the cell has to be shifted.
        cell.translate(rowsAt);
        const auto titleX = TextStart(shot, title);
        const auto rowX = TextStart(shot, cell.adjusted(1, 0, -1, 0));
        ASSERT_TRUE(titleX && rowX) << "column " << column;
        EXPECT_NEAR(*titleX, *rowX, 1) << "column " << column;
    }
}

}  // namespace
}  // namespace tactivo
