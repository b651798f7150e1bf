/*
 * Reads the package version from the CPackConfig.cmake in the build folder and checks that a label
 * of the open about box shows it. The build must have been configured with CPack for that file to
 * exist.
 */
#include "ui/maker/about_box.h"

#include <QLabel>
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "settings/scoped_folders.h"
#include "support/file_text.h"
#include "ui/presets/modal_driver.h"

namespace tactivo {
namespace {

// The version the package is built with, as the build's packaging configuration names it.
std::string PackageVersion() {
    const std::string config =
        test::ReadFileText(std::filesystem::path(TACTIVO_BINARY_DIR) / "CPackConfig.cmake");
    std::smatch match;
    // The quote right after the name keeps longer names such as CPACK_PACKAGE_VERSION_MAJOR from
    // matching. Without a match the result is empty, which the test refuses.
    return std::regex_search(config, match, std::regex("set\\(CPACK_PACKAGE_VERSION \"([^\"]+)\"\\)"))
               ? match[1].str()
               : std::string();
}

TEST(AboutBox, ShowsThePackagesVersion) {
    test::FreshSettingsFolders folders;
    const std::string version = PackageVersion();
    ASSERT_FALSE(version.empty());
    LAboutBox box;
    QStringList lines;
    // The texts are copied while the box is open, so they can be checked after it has closed.
    test::RunWith(box, [&] {
        for (const QLabel* label : box.Window()->findChildren<QLabel*>()) lines << label->text();
    });
    EXPECT_TRUE(lines.contains(QStringLiteral("Version %1").arg(QString::fromStdString(version))))
        << lines.join(QStringLiteral(" | ")).toStdString();
}

}  // namespace
}  // namespace tactivo
