#pragma once

#include <QRect>
#include <QString>
#include <optional>
#include <vector>

class QWidget;

namespace tactivo {

// A monitor as the placement rules see it.
struct ScreenArea {
    QRect geometry;
    QRect workArea;  // without panels and docks
};

// What a placement subkey holds: X, Y, Width, Height (pixels) and Maximized.
struct StoredPlacement {
    std::optional<int> x, y, width, height;
    bool maximized = false;
};

struct FramePlacement {
    QRect rect;
    bool maximized = false;
};

// The monitor that shares most of rect, or the closest one when none does; -1 without
// monitors.
int NearestScreen(const QRect& rect, const std::vector<ScreenArea>& screens);

// Where a modal frame opens. Sizes default to defaultSize, limited to the primary work area,
// and are at least minimumSize; a missing position centres the window in that work area.
// When the result lands on another monitor than the owner's, the window is centred on the
// owner's work area with the stored (or default) size instead.
FramePlacement PlaceFrame(const StoredPlacement& stored, QSize defaultSize, QSize minimumSize,
                          const std::vector<ScreenArea>& screens, int primaryScreen,
                          int ownerScreen);

// Where a tool window of the given size first opens beside its owner's frame: on its right, else
// on its left, else as far right as the work area lets it, with its top at the owner's top as far as
// the work area allows.
QPoint BesideOwner(const QRect& owner, QSize size, const QRect& workArea, int gap);

// Reads the subkey, first writing the minimum over a stored Width or Height below it.
StoredPlacement ReadStoredPlacement(const QString& subkey, QSize minimumSize);
std::vector<ScreenArea> CurrentScreens(int* primaryIndex);

// Places window (a top-level widget) from the subkey: size, position and maximised state,
// with the minimum enforced while sizing. Owner may be null.
void RestoreFramePlacement(const QString& subkey, QWidget& window, const QWidget* owner,
                           QSize defaultSize, QSize minimumSize);
// Writes X, Y, Width, Height of the normal rectangle, then Maximized.
void SaveWindowPlacement(const QString& subkey, const QWidget& window);

}  // namespace tactivo
