/*
 * Runs the tests against a temporary folder that outlives them and goes when main returns.
 */
#include <gtest/gtest.h>

#include "support/temp_dir.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    tactivo::test::TempDir root("tactivo-tests");
    tactivo::test::IsolateProgramFolders(root.path());
    return RUN_ALL_TESTS();
}
