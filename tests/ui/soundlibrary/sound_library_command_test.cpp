#include "ui/soundlibrary/sound_library_command.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <filesystem>

#include "base/text_encoding.h"
#include "settings/data_folder.h"
#include "settings/scoped_folders.h"
#include "support/file_text.h"
#include "support/temp_dir.h"

namespace tactivo {
namespace {

namespace fs = std::filesystem;
using test::ReadFileText;
using test::WriteFileText;

QString PathText(const fs::path& path) { return QString::fromStdU16String(Utf16FromPath(path)); }

struct KeptSound : testing::Test {
    void SetUp() override { WriteFileText(wav, "RIFF the bell"); }

    bool Keep(const QString& answer) {
        return KeepDownloadedSound(
            nullptr, wav,
            [&](QWidget*, const QString& suggested) {
                offered = suggested;
                return answer;
            },
            [&](QWidget*, const QString& text) { errors << text; });
    }

    test::FreshSettingsFolders folders;
    test::TempDir root{"tactivo-kept-sound"};
    fs::path wav = root / "Bell.wav";
    QString offered;
    QStringList errors;
};

TEST_F(KeptSound, IsOfferedInTheDocumentsFolderUnderItsOwnName) {
    Keep({});
    EXPECT_EQ(offered, PathText(SharedDocumentsFolder() / "Bell.wav"));
}

TEST_F(KeptSound, IsCopiedWhereChosenReplacingAFileThereAndTheCachedWavGoes) {
    const fs::path target = root / "chosen.wav";
    WriteFileText(target, "an older file");
    EXPECT_TRUE(Keep(PathText(target)));
    EXPECT_EQ(ReadFileText(target), "RIFF the bell");
    EXPECT_FALSE(fs::exists(wav));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(KeptSound, DecliningStillDeletesTheCachedWav) {
    EXPECT_TRUE(Keep({}));
    EXPECT_FALSE(fs::exists(wav));
}

TEST_F(KeptSound, AFolderThatCannotTakeItIsReported) {
    EXPECT_FALSE(Keep(PathText(root / "no such folder" / "x.wav")));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("The sound could not be saved as ")));
}

TEST_F(KeptSound, ChoosingTheCachedFileItselfKeepsIt) {
    EXPECT_TRUE(Keep(PathText(wav)));
    EXPECT_EQ(ReadFileText(wav), "RIFF the bell");
}

}  // namespace
}  // namespace tactivo
