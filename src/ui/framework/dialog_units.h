#pragma once

#include <QRect>
#include <QSize>

class QFont;
class QWidget;

namespace tactivo {

// Sizes in the windows' layouts are given in dialog units, which follow the font: a
// horizontal unit is a quarter of the font's average character width, a vertical unit an
// eighth of its height.
class DialogUnits {
public:
    explicit DialogUnits(const QFont& font);
    static DialogUnits Of(const QWidget& widget);

    int BaseX() const { return baseX_; }  // average width of A-Z and a-z in pixels
    int BaseY() const { return baseY_; }  // font height in pixels
    int X(int units) const;               // horizontal units to pixels, rounded
    int Y(int units) const;               // vertical units to pixels, rounded
    QSize Size(int xUnits, int yUnits) const { return {X(xUnits), Y(yUnits)}; }
    // A control's place in a dialog template, from its left, top, width and height in units.
    QRect Rect(int x, int y, int width, int height) const {
        return {X(x), Y(y), X(x + width) - X(x), Y(y + height) - Y(y)};
    }

private:
    int baseX_;
    int baseY_;
};

}  // namespace tactivo
