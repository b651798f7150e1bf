/*
 * Restores a window's rectangle and maximised state from a settings subkey and saves them back.
 * RestoreFramePlacement reads the stored values, lists the screens, finds the owner's screen, has
 * PlaceFrame work out the rectangle and applies it; SaveWindowPlacement writes what the next
 * restore reads. The placement rules work on plain rectangles and touch no widget or setting.
 * Screens are passed around as indexes, so an index holds only for the list it was computed from.
 */
#include "ui/framework/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <climits>

#include "settings/settings_store.h"
#include "ui/framework/qt_settings.h"

namespace tactivo {

namespace {
constexpr char16_t kX[] = u"X";
constexpr char16_t kY[] = u"Y";
constexpr char16_t kWidth[] = u"Width";
constexpr char16_t kHeight[] = u"Height";
constexpr char16_t kMaximized[] = u"Maximized";
// Marks an absent value, so a stored INT_MIN also reads as absent.
constexpr int kMissing = INT_MIN;

long long DistanceSquared(const QRect& a, const QRect& b) {
    // Overlap on an axis gives 0. QRect::right() is the last pixel inside, so a ending at 1919 and
    // b starting at 2000 are 81 apart. The long long keeps the squares from overflowing int.
    const long long dx = std::max({0, b.left() - a.right(), a.left() - b.right()});
    const long long dy = std::max({0, b.top() - a.bottom(), a.top() - b.bottom()});
    return dx * dx + dy * dy;
}

QPoint CentredIn(const QRect& area, QSize size) {
    return {area.left() + area.width() / 2 - size.width() / 2,
            area.top() + area.height() / 2 - size.height() / 2};
}

std::optional<int> ReadOptionalInt(std::u16string_view subkey, std::u16string_view name) {
    const int value = ReadSettingInt(subkey, name, kMissing);
    if (value == kMissing) return std::nullopt;
    return value;
}
}  // namespace

int NearestScreen(const QRect& rect, const std::vector<ScreenArea>& screens) {
    int best = -1;
    long long bestArea = 0;
    for (int i = 0; i < static_cast<int>(screens.size()); ++i) {
        const QRect common = screens[i].geometry.intersected(rect);
        const long long area = common.isEmpty() ? 0 : 1LL * common.width() * common.height();
        // Strictly greater: on a tie the earlier screen wins, and a rectangle that touches no
        // screen leaves best at -1 for the distance pass.
        if (area > bestArea) {
            bestArea = area;
            best = i;
        }
    }
    if (best >= 0) return best;
    long long bestDistance = LLONG_MAX;
    for (int i = 0; i < static_cast<int>(screens.size()); ++i) {
        const long long d = DistanceSquared(screens[i].geometry, rect);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

FramePlacement PlaceFrame(const StoredPlacement& stored, QSize defaultSize, QSize minimumSize,
                          const std::vector<ScreenArea>& screens, int primaryScreen,
                          int ownerScreen) {
    // Without a valid primary screen, an area of the default size at the origin stands in, so the
    // default size stays uncut.
    const QRect work = (primaryScreen >= 0 && primaryScreen < static_cast<int>(screens.size()))
                           ? screens[primaryScreen].workArea
                           : QRect(QPoint(0, 0), defaultSize);
    const QSize fitted(std::min(defaultSize.width(), work.width()),
                       std::min(defaultSize.height(), work.height()));
    QSize size(stored.width.value_or(fitted.width()), stored.height.value_or(fitted.height()));
    // The minimum outranks the work area: with a work area 800 wide, a default of 1000 and a
    // minimum of 900, the width goes 800, then 900, and the centred left edge is 50 pixels outside
    // the area.
    size = size.expandedTo(minimumSize);
    const QPoint centred = CentredIn(work, size);
    FramePlacement placement;
    placement.maximized = stored.maximized;
    // Each coordinate falls back on its own, so a stored X can go with a centred Y.
    placement.rect = QRect(QPoint(stored.x.value_or(centred.x()), stored.y.value_or(centred.y())), size);

    if (ownerScreen >= 0 && ownerScreen < static_cast<int>(screens.size()) &&
        NearestScreen(placement.rect, screens) != ownerScreen) {
        // Starts again from the uncut default, since the earlier limit came from the primary
        // screen's work area and not the owner's.
        const QSize again = QSize(stored.width.value_or(defaultSize.width()),
                                  stored.height.value_or(defaultSize.height()))
                                .expandedTo(minimumSize);
        placement.rect = QRect(CentredIn(screens[ownerScreen].workArea, again), again);
    }
    return placement;
}

QPoint BesideOwner(const QRect& owner, QSize size, const QRect& workArea, int gap) {
    // The furthest left edge that still fits: a work area of 0 to 1919 and a width of 300 give
    // 1620. A window wider than the area starts at the area's left edge.
    const int lastLeft = std::max(workArea.left(), workArea.right() + 1 - size.width());
    int x = owner.right() + gap;
    if (x > lastLeft) {
        // An owner at 1000, 700 wide, with a gap of 8 gives x = 1707, past 1620, so the left side
        // is tried: 1000 - 8 - 300 = 692.
        const int onLeft = owner.left() - gap - size.width();
        x = onLeft >= workArea.left() ? onLeft : lastLeft;
    }
    x = std::max(x, workArea.left());
    const int lastTop = std::max(workArea.top(), workArea.bottom() + 1 - size.height());
    // std::clamp needs its lower bound not above the upper one; the max in lastTop ensures that
    // for a window taller than the work area.
    return {x, std::clamp(owner.top(), workArea.top(), lastTop)};
}

StoredPlacement ReadStoredPlacement(const QString& subkey, QSize minimumSize) {
    const std::u16string key = SubkeyText(subkey);
    StoredPlacement stored;
    stored.width = ReadOptionalInt(key, kWidth);
    stored.height = ReadOptionalInt(key, kHeight);
    // A size below the minimum is corrected where it is kept, not only on screen.
    if (stored.width && *stored.width < minimumSize.width()) {
        // The returned copy is corrected along with the setting, so the caller sees the same
        // width. An absent width stays absent and nothing is written.
        stored.width = minimumSize.width();
        WriteSettingInt(key, kWidth, minimumSize.width());
    }
    if (stored.height && *stored.height < minimumSize.height()) {
        stored.height = minimumSize.height();
        WriteSettingInt(key, kHeight, minimumSize.height());
    }
    stored.x = ReadOptionalInt(key, kX);
    stored.y = ReadOptionalInt(key, kY);
    stored.maximized = ReadSettingBool(key, kMaximized, false);
    return stored;
}

std::vector<ScreenArea> CurrentScreens(int* primaryIndex) {
    std::vector<ScreenArea> screens;
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (primaryIndex) *primaryIndex = -1;
    for (const QScreen* screen : QGuiApplication::screens()) {
        // The size before push_back is the index this screen is about to get.
        if (screen == primary && primaryIndex) *primaryIndex = static_cast<int>(screens.size());
        screens.push_back({screen->geometry(), screen->availableGeometry()});
    }
    return screens;
}

void RestoreFramePlacement(const QString& subkey, QWidget& window, const QWidget* owner,
                           QSize defaultSize, QSize minimumSize) {
    const StoredPlacement stored = ReadStoredPlacement(subkey, minimumSize);
    int primary = -1;
    const std::vector<ScreenArea> screens = CurrentScreens(&primary);
    int ownerScreen = -1;
    // Without an owner the index stays -1, which turns off PlaceFrame's move to the owner's
    // screen.
    if (owner) ownerScreen = NearestScreen(owner->window()->frameGeometry(), screens);
    const FramePlacement placement =
        PlaceFrame(stored, defaultSize, minimumSize, screens, primary, ownerScreen);
    window.setMinimumSize(minimumSize);
    window.setGeometry(placement.rect);
    // Maximising comes after setGeometry, so the placed rectangle is the one to return to; the OR
    // keeps other state flags.
    if (placement.maximized) window.setWindowState(window.windowState() | Qt::WindowMaximized);
}

void SaveWindowPlacement(const QString& subkey, const QWidget& window) {
    const std::u16string key = SubkeyText(subkey);
    const bool maximized = window.isMaximized();
    // While maximised, geometry() would be the full-screen rectangle and the normal size would be
    // lost. Both choices leave out the window frame, matching setGeometry on restore.
    const QRect normal = maximized && window.normalGeometry().isValid() ? window.normalGeometry()
                                                                         : window.geometry();
    WriteSettingInt(key, kX, normal.x());
    WriteSettingInt(key, kY, normal.y());
    WriteSettingInt(key, kWidth, normal.width());
    WriteSettingInt(key, kHeight, normal.height());
    WriteSettingBool(key, kMaximized, maximized);
}

}  // namespace tactivo
