/*
 * Draws the latest peak levels as coloured bars. SetLevels and Reset replace the stored levels and
 * ask for a repaint, which paintEvent answers from levels_ alone.
 */
#include "ui/soundlibrary/level_meter.h"

#include <QPainter>
#include <algorithm>

namespace tactivo {

namespace {
constexpr std::int8_t kSilence = -127;
constexpr int kWarnDb = -12;  // the bar turns yellow above this, red above -3 dB
constexpr int kClipDb = -3;
}  // namespace

LevelMeter::LevelMeter(QWidget* parent) : QWidget(parent) {
    // Qt does not clear the background of such a widget, so paintEvent must fill the whole area
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    Reset();
}

void LevelMeter::SetLevels(const LevelRecord& levels) {
    // At least one level is kept, because paintEvent divides by their count. The channel count
    // must not exceed the record's array.
    levels_.assign(levels.levels.begin(), levels.levels.begin() + std::max<int>(1, levels.channels));
    if (levels.channels == 0) levels_.front() = kSilence;
    update();
}

void LevelMeter::Reset() {
    levels_.assign(1, kSilence);
    update();
}

double LevelMeter::BarFraction(int levelDb) {
    if (levelDb <= kFloorDb) return 0.0;
    if (levelDb >= 0) return 1.0;
    // Linear in decibels: -30 gives (-30 + 60) / 60 = 0.5.
    return static_cast<double>(levelDb - kFloorDb) / -kFloorDb;
}

QSize LevelMeter::sizeHint() const { return {160, 12}; }

void LevelMeter::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect area = rect();
    painter.fillRect(area, palette().color(QPalette::Base).darker(160));
    const int count = static_cast<int>(levels_.size());
    const int gap = count > 1 ? 1 : 0;
    // Two channels in a height of 12 give (12 - 1) / 2 = 5, with bars at 0 and 6.
    const int barHeight = std::max(1, (area.height() - gap * (count - 1)) / count);
    for (int channel = 0; channel < count; ++channel) {
        const int level = levels_[static_cast<std::size_t>(channel)];
        const int width = static_cast<int>(BarFraction(level) * area.width());
        if (width <= 0) continue;
        // The limits belong to the lower colour: -3 is still yellow and -12 still green.
        const QColor colour = level > kClipDb ? QColor(220, 40, 30)
                              : level > kWarnDb ? QColor(230, 200, 40)
                                                : QColor(60, 190, 70);
        painter.fillRect(QRect(0, channel * (barHeight + gap), width, barHeight), colour);
    }
}

}  // namespace tactivo
