/*
 * Runs ChooseSoundFile against real wave files and checks which ones it returns, which it refuses,
 * and what it hands to the sound editor. The call blocks in modal windows, so each test first arms
 * the helpers that will answer the file dialog and the question box, then makes the call. The
 * fixture points the editor setting at a file of its own and replaces the process starter, so a
 * hand-over ends up in a list of strings and no program runs.
 */
#include "ui/presets/choose_sound_file.h"

#include <QFile>
#include <gtest/gtest.h>

#include "settings/scoped_folders.h"
#include "settings/settings_store.h"
#include "support/file_text.h"
#include "support/wave_fixture.h"
#include "ui/maker/companion_programs.h"
#include "ui/presets/modal_driver.h"

namespace tactivo {
namespace {

namespace fs = std::filesystem;

QString Q(const fs::path& path) { return QString::fromStdString(path.string()); }

class ChooseSoundFileTest : public testing::Test {
protected:
    ChooseSoundFileTest() {
        // A stand-in for the sound editor, so that the hand-over has a program to go to.
        const fs::path editor = folders.root / "sonaro";
        // The file exists and is executable, so a check of the configured command for either would
        // find it in order; its content is not run here.
        test::WriteFileText(editor, "#!/bin/sh\n");
        fs::permissions(editor, fs::perms::owner_all);
        WriteSettingText(u"Companions", u"SonaroCommand", Q(editor).toStdU16String());
        editorPath = Q(editor);
        // Program and arguments go into one flat list, program first, and true reports a
        // successful start.
        previousStarter = SetProcessStarter([this](const QString& program, const QStringList& args) {
            started << program;
            started += args;
            return true;
        });
    }
    // The installed starter captured this fixture. It has to be replaced before started is
    // destroyed, and the destructor's body runs before the members go.
    ~ChooseSoundFileTest() override { SetProcessStarter(std::move(previousStarter)); }

    // The length in milliseconds is frames * 1000 / 44100 at this rate: 4410 frames last 100 ms,
    // 11025 last exactly 250 ms.
    fs::path Wave(const char* name, std::int32_t frames) {
        const fs::path path = folders.root / name;
        test::WriteWave16(path, 44100, 1, test::ToneSamples(frames, 44100));
        return path;
    }

    test::FreshSettingsFolders folders;
    QString editorPath;
    QStringList started;
    ProcessStarter previousStarter;
};

TEST_F(ChooseSoundFileTest, UsableWaveIsReturnedWithTheDialogAsAsked) {
    const fs::path sound = Wave("hundred-ms.wav", 4410);
    QString title;
    QString filter;
    test::AnswerFileDialog(Q(sound), &title, &filter);
    const std::optional<QString> chosen = ChooseSoundFile(nullptr, QStringLiteral("Select beat sound"));
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, Q(sound));
    EXPECT_EQ(title, QStringLiteral("Select beat sound"));
    EXPECT_EQ(filter, QStringLiteral("Sound File (*.wav)"));
    // No question helper is armed here, and a usable file must not reach the editor.
    EXPECT_TRUE(started.isEmpty());
}

TEST_F(ChooseSoundFileTest, CancellingTheFileDialogGivesNothing) {
    // An empty path makes the helper reject the dialog instead of typing a name.
    test::AnswerFileDialog(QString());
    EXPECT_FALSE(ChooseSoundFile(nullptr, QStringLiteral("Select accent sound")));
}

// Both limits are exclusive: the files of exactly 0 ms and exactly 250 ms are refused, each with
// its own reason inside the same question.
TEST_F(ChooseSoundFileTest, UnusableFilesAreRefusedWithTheQuestionAndCanGoToTheEditor) {
    const std::string mp3 = test::ReadFileText(fs::path(TACTIVO_FIXTURES_DIR) / "cbr_notag.mp3");
    // Makes certain that the cut to 420 bytes below really shortens a longer recording; a missing
    // or tiny fixture stops the test here.
    ASSERT_GT(mp3.size(), 420u);
    const struct {
        const char* name;
        std::string content;
        const char* reason;
    } files[] = {
        {"quarter-second.wav", test::ReadFileText(Wave("made-250.wav", 11025)),
         "250 ms: a sound must be shorter than 250 ms"},
        {"empty.wav", test::ReadFileText(Wave("made-0.wav", 0)), "0 ms: a sound must be longer than 0 ms"},
        {"notes.wav", "not a sound at all\n", "it is not a sound file Tactivo can read"},
        // Four frames of MPEG audio, about 100 ms: refused for being no WAVE file, not for length.
        {"tune.wav", mp3.substr(0, 420), "it is not a sound file Tactivo can read"},
    };
    for (const auto& file : files) {
        const fs::path path = folders.root / file.name;
        test::WriteFileText(path, file.content);
        // The recorder adds to the list on each start; without this the second file would be
        // compared with the entries of both.
        started.clear();
        test::QuestionSeen seen;
        // Both helpers poll at once, but each reacts only to its own window type, so the question
        // helper waits until the file dialog has made way for the message box.
        test::AnswerFileDialog(Q(path));
        test::AnswerQuestion(QStringLiteral("Edit file"), seen);
        EXPECT_FALSE(ChooseSoundFile(nullptr, QStringLiteral("Select click sound"))) << file.name;
        // Stops here if no question came, because the remaining checks would only compare empty
        // fields.
        ASSERT_TRUE(seen.shown) << file.name;
        EXPECT_EQ(seen.title, QStringLiteral("File is not valid"));
        EXPECT_EQ(seen.text, QStringLiteral("A valid sound is a wav file with length should be greater "
                                            "than 0 and less than 250 ms. This file cannot be used: %1. "
                                            "Do you want to use Sonaro to edit this file?")
                                 .arg(QString::fromUtf8(file.reason)));
        EXPECT_EQ(seen.defaultButton, QStringLiteral("Edit file"));
        EXPECT_EQ(seen.buttons.size(), 2);
        EXPECT_TRUE(seen.buttons.contains(QStringLiteral("Cancel")));
        // The path is one argument of the editor, never part of a command text.
        EXPECT_EQ(started, (QStringList{editorPath, Q(path)})) << file.name;
    }
}

TEST_F(ChooseSoundFileTest, CancelInTheQuestionStartsNothing) {
    // 44100 frames are 1000 ms, well over the limit, so the question is sure to be asked.
    const fs::path path = Wave("long.wav", 44100);
    test::QuestionSeen seen;
    test::AnswerFileDialog(Q(path));
    test::AnswerQuestion(QStringLiteral("Cancel"), seen);
    EXPECT_FALSE(ChooseSoundFile(nullptr, QStringLiteral("Select click sound")));
    EXPECT_TRUE(seen.shown);
    EXPECT_TRUE(started.isEmpty());
}

}  // namespace
}  // namespace tactivo
