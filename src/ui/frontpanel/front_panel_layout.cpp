/*
 * Computes every rectangle of the front panel from a few measurements, without touching a widget.
 * Each column is stacked from the top down, with each row starting where the one above ended, and
 * the last control of each column takes the height that is left.
 */
#include "ui/frontpanel/front_panel_layout.h"

#include <algorithm>

namespace tactivo {

namespace {

constexpr int kLabelGap = 82;    // pixels between a label's end and the column's end
constexpr int kFieldWidth = 72;  // pixels, the boxes right of the labels
constexpr int kLabelHeight = 22;
constexpr int kPlayStopHeight = 28;
constexpr int kPlayStopGap = 6;
constexpr int kVolumeGap = 11;

// What a widget's geometry becomes: Qt gives a negative size none.
int Shown(int length) { return std::max(0, length); }

}  // namespace

FrontPanelLayout LayOutFrontPanel(const FrontPanelMetrics& m) {
    FrontPanelLayout l;
    // QRect::bottom() is the last row inside the rectangle, so one more gives the edge below it.
    const int bottom = m.content.bottom() + 1;
    const int u = m.unit;
    const int half = u / 2;
    // With width 430 and unit 20 this is 185: the left column spans 20 to 185, the right one
    // starts at 205, is 205 wide and ends at 410, one unit from the edge.
    const int b = (m.content.width() - 3 * u) / 2;  // the left column's right edge
    const int s = m.spinWidth;
    const int y0 = half + m.content.top();

    l.tempoPanel = QRect(u, y0, b - u, 3 * u + half);
    const int y1 = y0 + Shown(l.tempoPanel.height()) + half;
    l.tempoLabel = QRect(u, y1, b - u - kLabelGap, kLabelHeight);
    // Box and spin buttons share the field width: with 17 pixel buttons the box gets 55.
    l.tempoBox = QRect(b - kFieldWidth, y1, kFieldWidth - s, m.fieldHeight);
    l.tempoSpin = QRect(b - s, y1, s, m.fieldHeight);

    const int y2 = y1 + Shown(l.tempoSpin.height()) + half;
    l.measureLabel = QRect(u, y2, b - u - kLabelGap, kLabelHeight);
    l.measureList = QRect(b - kFieldWidth, y2, kFieldWidth, std::max(u, m.measureListHeight));
    const int y3 = y2 + Shown(l.measureList.height()) + half;
    l.subdivisionLabel = QRect(u, y3, b - u - kLabelGap, kLabelHeight);
    l.subdivisionList = QRect(b - kFieldWidth, y3, kFieldWidth, std::max(u, m.subdivisionListHeight));
    const int y4 = y3 + Shown(l.subdivisionList.height()) + half;
    l.beatPanel = QRect(u, y4, b - u, Shown(bottom - y4 - half));

    const int x2 = Shown(l.tempoPanel.width()) + 2 * u;
    l.markingList = QRect(x2, y0, u + b, 11 * u);
    l.playStop = QRect(x2, y0 + Shown(l.markingList.height()) + kPlayStopGap, u + b, kPlayStopHeight);
    // The gap counts from the list, not from the button's offset, which leaves 11 - 6 = 5 pixels
    // under Play/Stop.
    const int y5 = y0 + Shown(l.markingList.height()) + Shown(l.playStop.height()) + kVolumeGap;
    l.volume = QRect(x2, y5, u + b, Shown(bottom - y5 - half));
    return l;
}

}  // namespace tactivo
