#include "ui/framework/dialog_units.h"

#include <QFont>
#include <QFontMetrics>
#include <QWidget>
#include <algorithm>

namespace tactivo {

namespace {
// Rounded a * b / c, as a dialog layout scales.
int ScaleRounded(int a, int b, int c) {
    const long long p = static_cast<long long>(a) * b;
    return static_cast<int>(p >= 0 ? (p + c / 2) / c : (p - c / 2) / c);
}
}  // namespace

DialogUnits::DialogUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    const int alphabet =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Half of the width of 26 letters, rounded: the average of the 52.
    baseX_ = std::max(1, (alphabet / 26 + 1) / 2);
    baseY_ = std::max(1, metrics.height());
}

DialogUnits DialogUnits::Of(const QWidget& widget) { return DialogUnits(widget.font()); }

int DialogUnits::X(int units) const { return ScaleRounded(units, baseX_, 4); }
int DialogUnits::Y(int units) const { return ScaleRounded(units, baseY_, 8); }

}  // namespace tactivo
