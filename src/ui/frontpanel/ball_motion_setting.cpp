#include "ui/frontpanel/ball_motion_setting.h"

#include <QGuiApplication>
#include <QStyleHints>
#include <QtGlobal>

#include "settings/setting.h"

#if QT_VERSION >= QT_VERSION_CHECK(6, 12, 0)
#include <QAccessibilityHints>
#endif

namespace tactivo {
namespace {

constexpr std::u16string_view kAnimateBeatBallName = u"AnimateBeatBall";

bool DesktopWantsReducedMotion() {
#if QT_VERSION >= QT_VERSION_CHECK(6, 12, 0)
    // The first value of the enumeration is "no preference".
    return QGuiApplication::styleHints()->accessibility()->motionPreference() != Qt::MotionPreference{};
#else
    return false;  // this Qt does not report the desktop's wish
#endif
}

}  // namespace

BallMotion StoredBallMotion() {
    const BoolSetting animate{kSettingsSubkey, kAnimateBeatBallName, !DesktopWantsReducedMotion()};
    return ReadSetting(animate) ? BallMotion::kSwing : BallMotion::kStill;
}

void StoreBallMotion(BallMotion motion) {
    WriteSetting(BoolSetting{kSettingsSubkey, kAnimateBeatBallName, true}, motion == BallMotion::kSwing);
}

}  // namespace tactivo
