/*
 * Computes the main window's rectangle: each axis takes its stored coordinate or is centred by
 * itself, and a stored height skips the fitting.
 */
#include "app/window_placement.h"

#include <algorithm>

namespace tactivo {

QRect PlaceMainWindow(const QRect& desktop, QSize size, const StoredMainPlacement& stored) {
    const int x = stored.x.value_or(desktop.x() + desktop.width() / 2 - size.width() / 2);
    const int y = stored.y.value_or(desktop.y() + desktop.height() / 2 - size.height() / 2);
    QRect placed(x, y, size.width(), size.height());
    if (stored.heightExists) return placed;

    // Shrinking comes first, so the later moves cannot push the opposite edge out. On a desktop
    // 1920 wide from 0, width 800 at x 1500 ends at x 1120.
    placed.setWidth(std::min(placed.width(), desktop.width()));
    placed.setHeight(std::min(placed.height(), desktop.height()));
    if (placed.left() < desktop.left()) placed.moveLeft(desktop.left());
    if (placed.top() < desktop.top()) placed.moveTop(desktop.top());
    if (placed.right() > desktop.right()) placed.moveRight(desktop.right());
    if (placed.bottom() > desktop.bottom()) placed.moveBottom(desktop.bottom());
    return placed;
}

}  // namespace tactivo
