#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

#include "support/temp_dir.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    tactivo::test::TempDir root("tactivo-ui-tests");
    tactivo::test::IsolateProgramFolders(root.path());
    // UI tests never need a display.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
