/*
 * Paints a framed field with a number in three fixed digit places and a word after it. The font
 * functions find their sizes by measuring, and the painting takes finished fonts, so a caller can
 * build them once and reuse them.
 */
#include "ui/frontpanel/tempo_picture.h"

#include <QApplication>
#include <QColor>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>

namespace tactivo {
namespace {

constexpr int kLabelCellPx = 13;
constexpr int kDigitCellPx = 55;

const QColor kField(186, 220, 153);
const QColor kFrame(109, 117, 224);

// A bold font whose ascent plus descent is at most cellPx, the way the panel's sizes are given.
QFont BoldFontWithCell(int cellPx) {
    QFont font = QApplication::font();
    font.setBold(true);
    font.setUnderline(false);
    font.setStyleHint(QFont::SansSerif);
    // Shrinks from the cell height until the measured height fits, but stops at 5 pixels even if
    // that is still too tall.
    for (int px = cellPx; px > 4; --px) {
        font.setPixelSize(px);
        if (QFontMetrics(font).height() <= cellPx) break;
    }
    return font;
}

int WidestDigit(const QFont& font) {
    const QFontMetrics metrics(font);
    int widest = 0;
    for (char digit = '0'; digit <= '9'; ++digit)
        widest = std::max(widest, metrics.horizontalAdvance(QChar(digit)));
    return widest;
}

void DrawTopLeft(QPainter& painter, int x, int y, const QString& text) {
    // Qt places text by its baseline, so the ascent turns y into the top edge.
    painter.drawText(QPoint(x, y + painter.fontMetrics().ascent()), text);
}

}  // namespace

QFont TempoLabelFont() {
    return BoldFontWithCell(kLabelCellPx);
}

QFont TempoDigitFont() {
    QFont font = BoldFontWithCell(kDigitCellPx);
    // The height already fits; this narrows the widest digit to 27 of the 28 pixels, going no
    // lower than size 8.
    while (font.pixelSize() > 8 && WidestDigit(font) > kTempoDigitStep - 1)
        font.setPixelSize(font.pixelSize() - 1);
    return font;
}

int TempoDigitsLeft(int panelWidth, const QFont& labelFont) {
    // Measured from "bpm" whatever word is shown, so the digits stay put when a count-in changes
    // the label.
    const int labelWidth = QFontMetrics(labelFont).horizontalAdvance(QStringLiteral("bpm"));
    return (panelWidth - labelWidth - kTempoDigitsSpan) / 2;
}

void PaintTempoPicture(QPainter& painter, QSize panel, int tempo, const QFont& labelFont,
                       const QFont& digitFont, const QString& label) {
    const int w = panel.width();
    const int h = panel.height();
    painter.fillRect(0, 0, w, h, kField);
    painter.setPen(QPen(kFrame, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(0, 0, w - 1, h - 1);

    const int ones = tempo % 10;
    const int tens = (tempo / 10) % 10;
    const int hundreds = (tempo / 100) % 10;
    const int x = TempoDigitsLeft(w, labelFont);

    painter.setPen(Qt::black);  // the plain text colour: the field is always light
    painter.setFont(digitFont);
    if (hundreds != 0) DrawTopLeft(painter, x, 0, QString::number(hundreds));
    // A zero in the tens place shows only after a hundreds digit: 105 keeps its zero, while 7
    // stands alone in the ones place.
    if (hundreds != 0 || tens != 0)
        DrawTopLeft(painter, x + kTempoDigitStep, 0, QString::number(tens));
    DrawTopLeft(painter, x + 2 * kTempoDigitStep, 0, QString::number(ones));

    painter.setFont(labelFont);
    DrawTopLeft(painter, x + kTempoLabelOffsetX, kTempoLabelY, label);
}

}  // namespace tactivo
