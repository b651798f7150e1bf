#include "ui/maker/splash_window.h"

#include <QDialog>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

namespace tactivo {
namespace {

// The splash stays on top of everything of ours; a message that opens while it shows (the
// missing-sounds report at start-up) must not end up beneath it.
TEST(SplashWindow, ClosesWhenAModalWindowOpensButNotForAPlainOne) {
    const struct { bool modal; bool splashStays; } cases[] = {{false, true}, {true, false}};
    for (const auto& c : cases) {
        QPointer<LSplashWindow> splash = new LSplashWindow;
        splash->ShowCentred();
        QDialog other;
        other.setModal(c.modal);
        other.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(splash && splash->isVisible(), c.splashStays) << (c.modal ? "modal" : "plain");
        delete splash.data();
    }
}

}  // namespace
}  // namespace tactivo
