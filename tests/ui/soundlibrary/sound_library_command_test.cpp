/*
 * Checks what happens to a downloaded WAV after the library window has handed it over. KeptSound
 * calls KeepDownloadedSound directly, with callbacks in place of the save dialog and the error
 * box. The last test runs the whole command with real windows: the library window downloads a
 * sound, the file dialog picks a target, and the cached WAV is gone afterwards while the sound
 * still counts as downloaded.
 */
#include "ui/soundlibrary/sound_library_command.h"

#include <QFileDialog>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <filesystem>

#include "base/text_encoding.h"
#include "settings/data_folder.h"
#include "settings/scoped_folders.h"
#include "support/file_text.h"
#include "support/temp_dir.h"
#include "soundlibrary/library_settings.h"
#include "ui/soundlibrary/library_fixture.h"
#include "ui/soundlibrary/sound_library_dialog.h"

namespace tactivo {
namespace {

namespace fs = std::filesystem;
using test::ReadFileText;
using test::WriteFileText;

QString PathText(const fs::path& path) { return QString::fromStdU16String(Utf16FromPath(path)); }

struct KeptSound : testing::Test {
    void SetUp() override { WriteFileText(wav, "RIFF the bell"); }

    // Answers the save question with `answer`, where an empty string means declined, and records
    // the offered path and the errors. True means nothing went wrong, so declining also gives
    // true.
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
    // The parent folder does not exist, so the copy has to fail.
    EXPECT_FALSE(Keep(PathText(root / "no such folder" / "x.wav")));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("The sound could not be saved as ")));
}

// Source and target are the same file here: deleting the cached WAV after the copy, as in the
// other cases, would lose the sound.
TEST_F(KeptSound, ChoosingTheCachedFileItselfKeepsIt) {
    EXPECT_TRUE(Keep(PathText(wav)));
    EXPECT_EQ(ReadFileText(wav), "RIFF the bell");
}

using LibraryCommand = test::LibraryWindowFixture;

TEST_F(LibraryCommand, ADownloadedSoundIsSavedWhereChosenAndLeavesTheCache) {
    // RunSoundLibraryCommand creates its own window, so the server and scramble byte reach it
    // through the settings and the fixture's dialog stays unused.
    WriteSetting(kLibraryBaseUrlSetting, FileUrl());
    WriteSetting(kLibraryScrambleByteSetting, test::kTestScramble);
    const fs::path saved = root / "My Bell.wav";
    QObject owner;
    QString saveTitle;
    test::WhenShown(
        owner,
        [] {
            QWidget* modal = QApplication::activeModalWidget();
            auto* library = dynamic_cast<SoundLibraryDialog*>(modal ? LDialog::FromWidget(modal) : nullptr);
            // Waits for the first load, as the action below needs a current sound to download.
            return library && library->IsOpened() ? modal : nullptr;
        },
        [](QWidget& window) {
            auto* library = dynamic_cast<SoundLibraryDialog*>(LDialog::FromWidget(&window));
            ASSERT_EQ(library->SoundList()->currentItem()->text(0), QStringLiteral("Bell"));
            library->SendCommand(soundlibrary::kDownload);
        });
    test::WhenShown(
        owner, [] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); },
        [&](QWidget& window) {
            auto& dialog = static_cast<QFileDialog&>(window);
            saveTitle = dialog.windowTitle();
            EXPECT_EQ(dialog.directory().absolutePath(), PathText(SharedDocumentsFolder()));
            dialog.selectFile(PathText(saved));
            // QFileDialog::accept is protected but virtual, so the call goes through the public
            // QDialog one.
            static_cast<QDialog&>(dialog).accept();  // as the Save button does
        });
    RunSoundLibraryCommand(nullptr);
    EXPECT_EQ(saveTitle, QStringLiteral("Select file path"));
    EXPECT_EQ(ReadFileText(saved), test::kBellWav);
    const SoundLibrary library = SoundLibrary::FromSettings();
    EXPECT_FALSE(fs::exists(library.Layout().SoundWavFile(u"music/classic", u"Bell")));
    // The WAV is gone, so this answer rests on what else the download left in the cache.
    EXPECT_TRUE(library.IsDownloaded(u"music/classic", u"Bell"));
}

}  // namespace
}  // namespace tactivo
