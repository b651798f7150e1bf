/*
 * Sets up a small sound library on disk, a cache location and a silent player, and drives the
 * sound library dialog against them. Tests publish files under `server`, then either Open() the
 * window modeless or hand a script to RunModal(); both build the dialog through MakeDialog(),
 * which collects its messages in `messages`. A call that blocks in a nested event loop has to be
 * answered from inside that loop, so the timer-based helpers WhenOpened(), WhenShown() and
 * WhenModalShows() must be armed before the blocking call.
 */
#pragma once

#include <QApplication>
#include <QTimer>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QWidget>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "audio/sound_out_config.h"
#include "audio/sound_player.h"
#include "base/text_encoding.h"
#include "settings/scoped_folders.h"
#include "settings/settings_store.h"
#include "soundlibrary/scrambled_file.h"
#include "soundlibrary/sound_library.h"
#include "support/file_text.h"
#include "support/proxy_environment.h"
#include "support/temp_dir.h"
#include "support/wave_fixture.h"
#include "ui/qt_event_host.h"
#include "ui/soundlibrary/sound_library_dialog.h"

namespace tactivo::test {

// The same byte scrambles the published files and is handed to the dialog's library, so the two
// sides must agree for a download to come out as its original bytes.
inline constexpr std::uint8_t kTestScramble = 0x5A;
inline const std::string kBellWav = UsableWaveBytes();

// A small library published on disk, a cache for it, a player on "Silent Output" and fresh
// settings. Message boxes are collected instead of shown.
//
//   drums/        Kick 1
//   music/        Tick
//   music/classic Bell (with a preview and a sound), Chime
class LibraryWindowFixture : public ProxyEnvironment {
protected:
    void SetUp() override {
        ProxyEnvironment::SetUp();
        // An index line is either the path of a sub-folder's index or a sound: name, length, size,
        // composer, publisher. music mixes both kinds, and the files use both CRLF and LF line
        // ends.
        Publish("index.csv", "drums/index.csv\r\nmusic/index.csv\r\n");
        Publish("drums/index.csv", "Kick 1,0:00.4,0.1,Someone,Some Label\r\n");
        Publish("music/index.csv", "classic/index.csv\nTick,0:00.1,0.1,,\n");
        Publish("music/classic/index.csv", "Bell,0:00.2,0.1,A,B\nChime,0:01.0,0.2,C,D\n");
        PublishScrambled("music/classic/Bell.vq", kBellWav);
        PublishScrambled("music/classic/preview_Bell.vq",
                         ReadFileText(std::filesystem::path(TACTIVO_FIXTURES_DIR) / "cbr_notag.mp3"));
        // Has to be stored before ReadSoundOutConfig() below picks up the device.
        WriteSettingText(u"Settings", u"SoundOutDevice", u"[MME] Silent Output");
        player = std::make_unique<LSoundPlayer>(queue);
        player->Configure(ReadSoundOutConfig());
    }

    void TearDown() override {
        // Reverse order of construction: the dialog was built on *player, so it goes before the
        // player.
        dialog.reset();
        player.reset();
        ProxyEnvironment::TearDown();
    }

    void Publish(const std::string& path, const std::string& content) {
        std::filesystem::create_directories((server / path).parent_path());
        WriteFileText(server / path, content);
    }
    void PublishScrambled(const std::string& path, const std::string& payload) {
        // ScrambleFile works from file to file, so the payload passes through a temporary file
        // outside the published folder.
        const std::filesystem::path plain = root / "plain";
        WriteFileText(plain, payload);
        std::filesystem::create_directories((server / path).parent_path());
        ASSERT_TRUE(ScrambleFile(plain, server / path, kTestScramble));
        std::filesystem::remove(plain);
    }

    std::u16string FileUrl() const { return u"file://" + Utf16FromPath(server); }

    void MakeDialog(const std::u16string& baseUrl) {
        dialog = std::make_unique<SoundLibraryDialog>(
            SoundLibrary(LibraryLayout(baseUrl, cache), kTestScramble), *player);
        dialog->SetMessageReport([this](QWidget*, const QString& title, const QString& text) {
            messages << title + QStringLiteral(": ") + text;
        });
    }

    // A modeless window, once its first load is done.
    void Open(const std::u16string& baseUrl) {
        MakeDialog(baseUrl);
        ASSERT_TRUE(dialog->Create(nullptr));
        ASSERT_TRUE(QTest::qWaitFor([this] { return dialog->IsOpened(); }));
    }
    void Open() { Open(FileUrl()); }

    // Runs the window modally; `script` runs inside once the first load is done.
    std::filesystem::path RunModal(const std::u16string& baseUrl, std::function<void()> script) {
        MakeDialog(baseUrl);
        // Armed first because Run() does not return until the window closes; a script must
        // therefore close it unless the window closes by itself.
        WhenOpened(std::move(script));
        return dialog->Run(nullptr);
    }

    void WhenOpened(std::function<void()> script) {
        // Tied to the fixture: a check still pending when the test ends goes with it.
        QTimer::singleShot(10, &watches, [this, script = std::move(script)] {
            if (dialog->IsOpened()) {
                script();
            } else if (dialog->Window()) {
                // Not loaded yet but still there: look again in 10 ms. With the window gone the
                // polling ends and the script never runs.
                WhenOpened(script);
            }
        });
    }

    QTreeWidgetItem* TreeItem(const QString& path) const {
        // Starts at the root item, which the path leaves out: "music/classic" goes root, music,
        // classic. An empty path gives the root, an unknown name gives null.
        QTreeWidgetItem* item = dialog->FolderTree()->topLevelItem(0);
        for (const QString& name : path.split(u'/', Qt::SkipEmptyParts)) {
            QTreeWidgetItem* next = nullptr;
            for (int i = 0; item && i < item->childCount(); ++i) {
                if (item->child(i)->text(0) == name) next = item->child(i);
            }
            item = next;
        }
        return item;
    }
    QStringList ListColumn(int column) const {
        QStringList texts;
        QTreeWidget* list = dialog->SoundList();
        for (int i = 0; i < list->topLevelItemCount(); ++i) texts << list->topLevelItem(i)->text(column);
        return texts;
    }
    QStringList Row(int row) const {
        QStringList texts;
        QTreeWidgetItem* item = dialog->SoundList()->topLevelItem(row);
        for (int c = 0; item && c < item->columnCount(); ++c) texts << item->text(c);
        return texts;
    }
    void SelectRow(int row) {
        QTreeWidget* list = dialog->SoundList();
        list->clearSelection();
        list->setCurrentItem(list->topLevelItem(row));
    }

    FreshSettingsFolders folders;
    // server and cache are built from root, so root must stay declared above them.
    TempDir root{"tactivo-library-window"};
    std::filesystem::path server = root / "server";
    std::filesystem::path cache = root / "cache";
    QtEventHost queue;
    std::unique_ptr<LSoundPlayer> player;
    std::unique_ptr<SoundLibraryDialog> dialog;
    QStringList messages;
    // Declared last so it is destroyed first, taking pending timers with it before the members
    // they use.
    QObject watches;
};

// Once `find` names a window, runs `action` on it, from the event loop that window's own
// loop runs (so whatever waits below it keeps waiting). The watch belongs to `owner`.
inline void WhenShown(QObject& owner, std::function<QWidget*()> find, std::function<void(QWidget&)> action) {
    auto* watch = new QTimer(&owner);
    watch->setInterval(10);
    QObject::connect(watch, &QTimer::timeout, watch,
                     [watch, find = std::move(find), action = std::move(action)] {
                         QWidget* shown = find();
                         if (!shown) return;
                         // Stopped before the action, which may run an event loop of its own where
                         // a live timer would fire again and repeat the action.
                         watch->stop();
                         action(*shown);
                     });
    watch->start();
}

// The same for the modal window on top with this title.
inline void WhenModalShows(QObject& owner, const QString& title, std::function<void(QWidget&)> action) {
    WhenShown(
        owner,
        [title]() -> QWidget* {
            QWidget* modal = QApplication::activeModalWidget();
            return modal && modal->windowTitle() == title ? modal : nullptr;
        },
        std::move(action));
}

}  // namespace tactivo::test
