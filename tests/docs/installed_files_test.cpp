/*
 * Looks below the staging prefix for the files that installing should have put there, and skips
 * those whose program is absent from the build tree.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "docs/docs_support.h"

namespace tactivo::test {
namespace {

namespace fs = std::filesystem;

// One expected file, and the program whose presence in the build tree decides whether it is
// checked.
struct InstalledFile {
    const char* path;     // below the prefix
    const char* program;  // installed with this program
};

TEST(Install, PutsTheDesktopFilesCompletionAndDataWhereTheDesktopLooks) {
    const InstalledFile files[] = {
        {"share/applications/tactivo.desktop", "tactivo"},
        {"share/metainfo/com.orvallesoftware.tactivo.metainfo.xml", "tactivo"},
        {"share/icons/hicolor/scalable/apps/tactivo.svg", "tactivo"},
        {"share/icons/hicolor/48x48/apps/tactivo.png", "tactivo"},
        {"share/icons/hicolor/256x256/apps/tactivo.png", "tactivo"},
        {"share/bash-completion/completions/tactivo-cli", "tactivo-cli"},
        {"share/tactivo/metronome/accent.wav", "tactivo-cli"},
        {"share/tactivo/metronome/beat.wav", "tactivo-cli"},
        {"share/tactivo/metronome/click.wav", "tactivo-cli"},
        {"share/tactivo/translations/tactivo_de.qm", "tactivo"},
        {"share/doc/tactivo/manual/index.html", "tactivo-cli"},
        {"share/doc/tactivo/manual/manual.css", "tactivo-cli"},
    };
    for (const InstalledFile& file : files) {
        SCOPED_TRACE(file.path);
        // The program is looked up in the build tree, the file in the staged one. A build without
        // tactivo passes over six of the twelve entries instead of failing on them.
        if (!fs::exists(fs::path(TACTIVO_BINARY_DIR) / file.program)) continue;
        EXPECT_TRUE(fs::is_regular_file(StagedPrefix() / file.path));
    }
}

}  // namespace
}  // namespace tactivo::test
