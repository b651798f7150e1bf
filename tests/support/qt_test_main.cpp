#include <QApplication>
#include <QCursor>
#include <cstdlib>
#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "ui/framework/url_opener.h"

namespace {

// QTest moves the pointer with QCursor::setPos, which does nothing when the pointer is already
// there: a test that moved it onto a spot where the next test's window has a control would
// rob that test of its first move (no enter, no hover). Each test starts with the pointer
// parked off every window.
class ParkPointerAfterEachTest : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override {
        QCursor::setPos(-10000, -10000);
        QCoreApplication::processEvents();
    }
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    tactivo::test::TempDir root("tactivo-ui-tests");
    tactivo::test::IsolateProgramFolders(root.path());
    // UI tests never need a display.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new ParkPointerAfterEachTest);
    // A test that opens a page watches it (test::UrlRecorder); none ever starts a browser.
    tactivo::SetUrlOpener([](const QUrl& url) {
        ADD_FAILURE() << "opened " << url.toString().toStdString() << " without watching";
        return true;
    });
    return RUN_ALL_TESTS();
}
