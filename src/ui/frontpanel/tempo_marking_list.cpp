/*
 * Builds an eight-row table of tempo names, ranges and values under a header that paints itself.
 * The constructor installs the header, hides the value column, fills the rows from a constant
 * table and derives the fixed column width from the font; FitColumns applies that width then and
 * after each resize. RowValue parses a row's number back out of the hidden column's text.
 */
#include "ui/frontpanel/tempo_marking_list.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyle>
#include <QResizeEvent>
#include <algorithm>
#include <array>

#include "ui/framework/dialog_units.h"
#include "ui/framework/qt_text.h"

namespace tactivo {
namespace {

const QColor kHeaderColour(186, 220, 153);

// How far a row's text sits inside its cell: the item views' text margin.
int RowTextInset(const QWidget& list) {
    // Qt's common style pads item text by this margin plus one pixel, so the same sum lines the
    // titles up: a margin of 2 gives 3.
    return list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1;
}
constexpr int kTitleY = 2;

struct MarkingRow {
    const char* type;
    const char* bpm;
    const char* value;
};

// The ranges are what the list shows; the engine names a tempo's marking by its own ranges.
constexpr std::array<MarkingRow, 8> kRows = {{
    {"Largo", "40-60", "50"},
    {"Larghetto", "60-66", "63"},
    {"Adagio", "66-76", "71"},
    {"Andante", "76-108", "92"},
    {"Moderato", "108-120", "114"},
    {"Allegro", "120-168", "144"},
    {"Presto", "168-200", "184"},
    {"Prestissimo", "200-208", "204"},
}};

class MarkingHeader : public QHeaderView {
public:
    MarkingHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
        setSectionsClickable(false);
        setHighlightSections(false);
    }

protected:
    // The first painter ends with its inner scope, because the base class then opens its own on
    // the same viewport and Qt allows one active painter per device.
    void paintEvent(QPaintEvent* event) override {
        {
            // The area after the last column is filled too.
            QPainter painter(viewport());
            painter.fillRect(viewport()->rect(), kHeaderColour);
        }
        QHeaderView::paintEvent(event);
    }

    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
        painter->save();
        painter->fillRect(rect, kHeaderColour);
        painter->setPen(kHeaderColour);
        painter->drawRect(rect.adjusted(1, 1, -2, -2));
        painter->setPen(palette().color(QPalette::WindowText));
        // Each title starts where the texts of its column's rows do.
        const int titleX = RowTextInset(*parentWidget());
        const QString title = model()->headerData(logicalIndex, orientation()).toString();
        painter->drawText(rect.adjusted(titleX, kTitleY, 0, 0), Qt::AlignLeft | Qt::AlignTop, title);
        painter->restore();
    }

    QSize sizeHint() const override {
        QSize size = QHeaderView::sizeHint();
        size.setHeight(std::max(size.height(), fontMetrics().height() + 2 * kTitleY + 4));
        return size;
    }
};

}  // namespace

TempoMarkingList::TempoMarkingList(QWidget* parent) : QTreeWidget(parent) {
    setHeader(new MarkingHeader(this));
    setColumnCount(3);
    setHeaderLabels({Tr("TempoMarkingList", "Type"), Tr("TempoMarkingList", "BPM"), Tr("TempoMarkingList", "Value")});
    // The value column stays last and out of sight.
    setColumnHidden(kValueColumn, true);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setItemsExpandable(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    // Both settings are needed for the widths from FitColumns to hold: no column stretches by
    // itself and the user cannot drag one.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(QHeaderView::Fixed);

    for (const MarkingRow& row : kRows) {
        // Constructing an item with the tree as its parent appends it and hands over ownership, so
        // row numbers follow the table's order.
        auto* item = new QTreeWidgetItem(this);
        item->setText(kTypeColumn, QString::fromLatin1(row.type));
        item->setText(kBpmColumn, QString::fromLatin1(row.bpm));
        item->setText(kValueColumn, QString::fromLatin1(row.value));
    }

    // ((c + c/2) + 2) x c pixels a column, c being 4 horizontal dialog units.
    const int c = DialogUnits(font()).X(4);
    // With c = 8 this is (8 + 4 + 2) * 8 = 112; an odd c halves downwards.
    fixedColumnWidth_ = ((c + c / 2) + 2) * c;
    FitColumns();
}

int TempoMarkingList::RowValue(int row) const {
    const QTreeWidgetItem* item = topLevelItem(row);
    return item ? item->text(kValueColumn).toInt() : 0;
}

void TempoMarkingList::FitColumns() {
    setColumnWidth(kBpmColumn, fixedColumnWidth_);
    // With a fixed width of 112, a 300-pixel viewport gives this column 188; a 200-pixel one gives
    // it 112 rather than 88, and the list scrolls sideways.
    setColumnWidth(kTypeColumn, std::max(fixedColumnWidth_, viewport()->width() - fixedColumnWidth_));
}

void TempoMarkingList::resizeEvent(QResizeEvent* event) {
    QTreeWidget::resizeEvent(event);
    FitColumns();
}

}  // namespace tactivo
