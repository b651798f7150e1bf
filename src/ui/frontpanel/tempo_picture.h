#pragma once

#include <QFont>
#include <QString>
#include <QSize>

class QPainter;

namespace tactivo {

inline constexpr int kTempoDigitStep = 28;  // pixels between digit places, whatever the font
inline constexpr int kTempoDigitsSpan = 78; // the digits' share of the centred width
inline constexpr int kTempoLabelOffsetX = 87;
inline constexpr int kTempoLabelY = 35;

// The panel's two bold fonts, sized by their cell height in pixels. The digit font is narrowed
// where needed so that one digit fits its 28-pixel place.
QFont TempoLabelFont();
QFont TempoDigitFont();

// Left edge of the hundreds place for a panel of the given width.
int TempoDigitsLeft(int panelWidth, const QFont& labelFont);

// label: the word after the digits, "bpm" unless a count-in shows its beats.
void PaintTempoPicture(QPainter& painter, QSize panel, int tempo, const QFont& labelFont,
                       const QFont& digitFont, const QString& label = QStringLiteral("bpm"));

}  // namespace tactivo
