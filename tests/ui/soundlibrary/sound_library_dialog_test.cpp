#include "ui/soundlibrary/sound_library_dialog.h"

#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "settings/setting.h"
#include "support/loopback_server.h"
#include "support/static_file_server.h"
#include "ui/framework/help_topic.h"
#include "ui/framework/key_router.h"
#include "ui/framework/url_opener.h"
#include "ui/framework/virtual_keys.h"
#include "ui/soundlibrary/level_meter.h"
#include "ui/soundlibrary/library_fixture.h"

namespace tactivo {
namespace {

namespace fs = std::filesystem;
using test::ReadFileText;
using test::WriteFileText;

using LibraryWindow = test::LibraryWindowFixture;

TEST(PlayTime, IsShownToTheNearestTenthWithHoursMinutesAndSeconds) {
    // Half a tenth rounds up and carries: 59950 ms becomes a full minute. The negative case fits
    // adding 50 and cutting toward zero: -1000 becomes -950, which is 9 tenths.
    const struct {
        std::int32_t milliseconds;
        const char* shown;
    } cases[] = {
        {0, "0:00:00.0"},        {49, "0:00:00.0"},         {50, "0:00:00.1"},
        {1949, "0:00:01.9"},     {1950, "0:00:02.0"},       {59950, "0:01:00.0"},
        {754321, "0:12:34.3"},   {3599950, "1:00:00.0"},    {-1000, "-0:00:00.9"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatPlayTime(c.milliseconds), QString::fromLatin1(c.shown)) << c.milliseconds;
    }
}

TEST(LevelMeterBar, FillsFromTheFloorToFullScale) {
    EXPECT_EQ(LevelMeter::BarFraction(-127), 0.0);
    EXPECT_EQ(LevelMeter::BarFraction(LevelMeter::kFloorDb), 0.0);
    // Half at -30 and full at 0 put the floor of an even scale at -60; values outside the range
    // are clamped, as -127 and 6 show.
    EXPECT_DOUBLE_EQ(LevelMeter::BarFraction(-30), 0.5);
    EXPECT_EQ(LevelMeter::BarFraction(0), 1.0);
    EXPECT_EQ(LevelMeter::BarFraction(6), 1.0);
}

TEST_F(LibraryWindow, OpensOnTheStoredDefaultFolderAndSelectsItsFirstSound) {
    Open();
    QDialog* window = dialog->Window();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Orvalle Sound Library"));
    QTreeWidget* tree = dialog->FolderTree();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    // The tree has one root, and the folders of the library's top index are its children.
    QTreeWidgetItem* sounds = tree->topLevelItem(0);
    EXPECT_EQ(sounds->text(0), QStringLiteral("Sounds"));
    ASSERT_EQ(sounds->childCount(), 2);
    EXPECT_EQ(sounds->child(0)->text(0), QStringLiteral("drums"));
    EXPECT_EQ(sounds->child(1)->text(0), QStringLiteral("music"));
    // The test stored no folder, so this one comes from the setting's default.
    EXPECT_EQ(tree->currentItem(), TreeItem(QStringLiteral("music/classic")));

    QTreeWidget* list = dialog->SoundList();
    QStringList headers;
    for (int c = 0; c < list->columnCount(); ++c) headers << list->headerItem()->text(c);
    EXPECT_EQ(headers, (QStringList{"Name", "Length", "Size (MB)", "Composer", "Publisher", "Downloaded"}));
    EXPECT_EQ(ListColumn(0), (QStringList{"Bell", "Chime"}));
    // The first row is selected as well as current, and the selection is what enables the buttons
    // checked below.
    EXPECT_EQ(list->currentItem(), list->topLevelItem(0));
    EXPECT_TRUE(list->topLevelItem(0)->isSelected());
    EXPECT_EQ(dialog->TimeDisplay()->text(), QStringLiteral("0:00:00.0"));
    EXPECT_TRUE(dialog->PlayButton()->isEnabled());
    EXPECT_TRUE(dialog->DownloadButton()->isEnabled());
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(LibraryWindow, EveryColumnIsWideEnoughForItsTitle) {
    Open();
    QHeaderView* header = dialog->SoundList()->header();
    for (int c = 0; c < header->count(); ++c) {
        const QString title = dialog->SoundList()->headerItem()->text(c);
        EXPECT_GE(header->sectionSize(c), header->sectionSizeHint(c)) << title.toStdString();
    }
}

TEST_F(LibraryWindow, HelpOpensTheLibrarysTopic) {
    Open();
    std::vector<QUrl> opened;
    // The opener is global and this one writes to a local vector, so the previous one has to be
    // put back before the test ends.
    const UrlOpener previous = SetUrlOpener([&](const QUrl& url) {
        opened.push_back(url);
        return true;
    });
    dialog->SendCommand(kIdHelp);
    SetUrlOpener(previous);
    EXPECT_EQ(opened, std::vector<QUrl>{HelpTopicUrl(u"soundlibrary")});
}

TEST_F(LibraryWindow, ReopensWhereItWasClosed) {
    // The folder is stored in two parts, its parent path and its own name: "music/classic" becomes
    // "music" and "classic". A folder directly under the root is stored whole, with an empty
    // selection.
    const struct {
        const char* folder;  // selected before closing
        int row;
        const char* storedFolder;
        const char* storedSelection;
        QStringList reopenedRows;
    } cases[] = {
        {"drums", 0, "drums", "", {"Kick 1"}},
        {"music/classic", 1, "music", "classic", {"Bell", "Chime"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        // Drops what the previous case stored, so each case starts from the defaults.
        DeleteSettingKey(kStockDialogSubkey);
        Open();
        dialog->FolderTree()->setCurrentItem(TreeItem(QString::fromLatin1(c.folder)));
        SelectRow(c.row);
        // Destroying the window is what writes the settings read below.
        dialog->DestroyWindow();
        EXPECT_TRUE(SettingValueExists(kStockDialogSubkey, u"Width"));
        EXPECT_EQ(ReadSetting(kCurIndexSetting), c.row);
        EXPECT_EQ(ReadSetting(kCurrentFolderSetting), Utf16FromUtf8(c.storedFolder));
        EXPECT_EQ(ReadSetting(kCurrentSelectionSetting), Utf16FromUtf8(c.storedSelection));

        // A new dialog object, so the position can come only from the settings.
        Open();
        EXPECT_EQ(dialog->FolderTree()->currentItem(), TreeItem(QString::fromLatin1(c.folder)));
        EXPECT_EQ(ListColumn(0), c.reopenedRows);
        EXPECT_EQ(dialog->SoundList()->currentItem(), dialog->SoundList()->topLevelItem(c.row));
        dialog->DestroyWindow();
    }
}

TEST_F(LibraryWindow, SelectingAFolderListsItsSoundsFetchingItsIndexOnce) {
    // Served over HTTP so that the requests can be counted.
    test::StaticFileServer http(server);
    Open(Utf16FromUtf8(http.BaseUrl()));
    QTreeWidgetItem* drums = TreeItem(QStringLiteral("drums"));
    ASSERT_NE(drums, nullptr);
    dialog->FolderTree()->setCurrentItem(drums);
    // Readable without waiting: selecting the folder returns after its index has been fetched.
    EXPECT_EQ(Row(0), (QStringList{"Kick 1", "0:00.4", "0.1", "Someone", "Some Label", ""}));
    EXPECT_EQ(dialog->TimeDisplay()->text(), QStringLiteral("0:00:00.0"));
    EXPECT_TRUE(dialog->StatusText()->text().isEmpty());
    // Nothing selected yet: nothing to play or download.
    EXPECT_FALSE(dialog->PlayButton()->isEnabled());
    EXPECT_FALSE(dialog->DownloadButton()->isEnabled());

    dialog->FolderTree()->setCurrentItem(TreeItem(QStringLiteral("music")));
    // music has its sub-folder now: the list stays empty.
    EXPECT_TRUE(ListColumn(0).isEmpty());
    // The content does not matter for the mark; a file of the right name in the cache is enough.
    // The list picks it up when the folder is selected again.
    WriteFileText(cache / "drums" / "Kick 1.vq", "cached");
    dialog->FolderTree()->setCurrentItem(drums);
    EXPECT_EQ(Row(0).value(kDownloadedColumn), QStringLiteral("Downloaded"));
    // drums was selected twice, and the second time was served without a request.
    EXPECT_EQ(http.RequestsFor("/drums/index.csv"), 1);
}

TEST_F(LibraryWindow, AStoredFolderThatIsGoneStillLetsTheFirstPickLoad) {
    WriteSetting(kCurrentFolderSetting, u"gone");
    Open();
    // The window falls back to the root, and the next pick must still load as usual.
    EXPECT_EQ(dialog->FolderTree()->currentItem(), dialog->FolderTree()->topLevelItem(0));
    dialog->FolderTree()->setCurrentItem(TreeItem(QStringLiteral("drums")));
    EXPECT_EQ(ListColumn(0), QStringList{"Kick 1"});
}

TEST_F(LibraryWindow, ButtonsFollowHowManyRowsAreSelected) {
    Open();
    QTreeWidget* list = dialog->SoundList();
    // Play and Stop need exactly one row, Download at least one, as the cases with none, one and
    // two rows show.
    const struct {
        std::vector<int> rows;
        bool play;
        bool download;
    } cases[] = {{{}, false, false}, {{0}, true, true}, {{0, 1}, false, true}};
    for (const auto& c : cases) {
        list->clearSelection();
        for (int row : c.rows) list->topLevelItem(row)->setSelected(true);
        EXPECT_EQ(dialog->PlayButton()->isEnabled(), c.play) << c.rows.size();
        EXPECT_EQ(dialog->StopButton()->isEnabled(), c.play) << c.rows.size();
        EXPECT_EQ(dialog->DownloadButton()->isEnabled(), c.download) << c.rows.size();
    }
}

TEST_F(LibraryWindow, TheListsMenuDownloadsOnlyWithARowSelected) {
    for (const bool withRow : {false, true}) {
        SCOPED_TRACE(withRow);
        // Each pass starts with nothing downloaded.
        fs::remove_all(cache);
        Open();
        if (withRow) {
            SelectRow(0);
        } else {
            dialog->SoundList()->clearSelection();
        }
        QObject owner;
        // Starts as the wrong answer, so the test also fails when the menu never appears.
        bool enabled = !withRow;
        test::WhenShown(
            owner, [] { return QApplication::activePopupWidget(); },
            [&](QWidget& popup) {
                auto* menu = qobject_cast<QMenu*>(&popup);
                ASSERT_NE(menu, nullptr);
                ASSERT_EQ(menu->actions().size(), 2);
                QAction* download = menu->actions().first();
                EXPECT_EQ(download->text(), QStringLiteral("Download"));
                EXPECT_TRUE(menu->actions().last()->isEnabled());
                enabled = download->isEnabled();
                // The signal below does not return while the menu is open, so without an entry to
                // pick it must be closed here.
                if (!enabled) {
                    menu->close();
                    return;
                }
                // As a user picks it: to the entry, then Return.
                menu->setActiveAction(download);
                QTest::keyClick(menu, Qt::Key_Return);
            });
        // Blocks in the menu's own loop until a choice is made or it is closed, hence the watch
        // set up above.
        emit dialog->SoundList()->customContextMenuRequested(QPoint(5, 5));
        EXPECT_EQ(enabled, withRow);
        EXPECT_EQ(dialog->ResultPath().empty(), !withRow);
        dialog->DestroyWindow();
    }
}

TEST_F(LibraryWindow, F5FetchesTheFoldersIndexAgainAndKeepsWhatWasDownloaded) {
    Open();
    SelectRow(0);
    dialog->DownloadButton()->click();
    ASSERT_EQ(Row(0).value(kDownloadedColumn), QStringLiteral("Downloaded"));
    // The window closes with Bell downloaded and the index cached, so the changed index published
    // next is not seen until F5.
    dialog->DestroyWindow();

    Publish("music/classic/index.csv", "Bell,0:00.2,0.1,A,B\nGong,0:00.1,0.1,E,F\n");
    Open();
    // The cached index still lists what it did.
    EXPECT_EQ(ListColumn(0), (QStringList{"Bell", "Chime"}));
    KeyRouter::Install();
    QTest::keyClick(dialog->SoundList(), Qt::Key_F5);
    // Gong is new and Chime gone, while Bell keeps its mark: the refresh replaces the index but
    // not the cached sounds.
    EXPECT_EQ(ListColumn(0), (QStringList{"Bell", "Gong"}));
    EXPECT_EQ(Row(0).value(kDownloadedColumn), QStringLiteral("Downloaded"));
    EXPECT_EQ(dialog->FolderTree()->currentItem(), TreeItem(QStringLiteral("music/classic")));
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(LibraryWindow, PreviewFetchesTheMp3OnceAndPlaysItUntilStopped) {
    Open();
    SelectRow(0);
    // Handed straight to the window's key handler, so no key router is needed.
    ASSERT_TRUE(dialog->KeyHandler().OnKeyDown(vk::kSpace));
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_EQ(dialog->StatusText()->text(), QStringLiteral("Bell"));
    EXPECT_TRUE(dialog->PlayButton()->isChecked());
    EXPECT_TRUE(fs::is_regular_file(cache / "music" / "classic" / "preview_Bell.mp3"));
    // The preview is kept unscrambled; the scrambled file it came from must not stay behind.
    EXPECT_FALSE(fs::exists(cache / "music" / "classic" / "preview_Bell.vq"));
    // The player reports through the window: the time moves on.
    EXPECT_TRUE(QTest::qWaitFor([this] { return dialog->TimeDisplay()->text() != QStringLiteral("0:00:00.0"); }));
    // A single -127 is what the meter holds when nothing plays.
    EXPECT_TRUE(QTest::qWaitFor([this] { return dialog->Meter()->Levels() != std::vector<std::int8_t>{-127}; }));

    dialog->StopButton()->click();
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_FALSE(dialog->PlayButton()->isChecked());
    EXPECT_EQ(dialog->Meter()->Levels(), std::vector<std::int8_t>{-127});

    // The cached preview plays again without its server.
    fs::remove_all(server);
    dialog->PlayButton()->click();
    EXPECT_TRUE(player->IsPlaying());
    // Closing the window has to stop the sound, since the player belongs to the fixture and lives
    // on.
    dialog->DestroyWindow();
    EXPECT_FALSE(player->IsPlaying());
}

TEST_F(LibraryWindow, APreviewMissingOnTheServerPlaysNothingAndSaysNothing) {
    Open();
    SelectRow(1);  // Chime has no preview
    // Unlike a failed download, a missing preview is passed over without a message.
    dialog->PlayButton()->click();
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_FALSE(dialog->PlayButton()->isChecked());
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(LibraryWindow, DownloadMarksTheRowAndHandsBackTheUnscrambledWav) {
    // The uncached case has to come first: the cached one removes Bell from the server, where the
    // uncached one needs to fetch it.
    const struct {
        bool cached;
        const char* marked;
    } cases[] = {{false, "Downloaded"}, {true, "Re-Downloaded"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.marked);
        // Also clears Bell.vq from the pass before, since copy_file throws when its target exists.
        fs::remove_all(cache);
        if (c.cached) {
            fs::create_directories(cache / "music" / "classic");
            fs::copy_file(server / "music" / "classic" / "Bell.vq", cache / "music" / "classic" / "Bell.vq");
            fs::remove(server / "music" / "classic" / "Bell.vq");  // nothing may be fetched
        }
        Open();
        SelectRow(0);
        dialog->DownloadButton()->click();
        EXPECT_EQ(Row(0).value(kDownloadedColumn), QString::fromLatin1(c.marked));
        ASSERT_FALSE(dialog->ResultPath().empty());
        // In the cached pass this proves the WAV was made from the scrambled copy already in the
        // cache.
        EXPECT_EQ(ReadFileText(dialog->ResultPath()), test::kBellWav);
        EXPECT_TRUE(messages.isEmpty());
        dialog->DestroyWindow();
    }
}

TEST_F(LibraryWindow, DownloadClosesTheModalWindowWithTheWavPath) {
    // The download itself ends the modal run, so the script needs no close.
    const fs::path wav = RunModal(FileUrl(), [this] {
        SelectRow(0);
        dialog->SendCommand(soundlibrary::kDownload);
    });
    EXPECT_EQ(wav.parent_path(), cache / "music" / "classic");
    EXPECT_EQ(ReadFileText(wav), test::kBellWav);
    EXPECT_EQ(dialog->Window(), nullptr);
}

TEST_F(LibraryWindow, ClosingWithoutDownloadingReturnsNoPath) {
    const fs::path wav = RunModal(FileUrl(), [this] { dialog->SendCommand(kIdCancel); });
    EXPECT_TRUE(wav.empty());
}

TEST_F(LibraryWindow, ASoundMissingOnTheServerIsADownloadErrorLeavingNoFile) {
    Open();
    SelectRow(1);  // Chime is listed but not published
    dialog->DownloadButton()->click();
    EXPECT_EQ(messages, QStringList{"Download Error: An error occurred while trying to download the file."});
    EXPECT_TRUE(dialog->ResultPath().empty());
    // A failed fetch must leave no partial file, or the sound would be marked as downloaded next
    // time.
    EXPECT_FALSE(fs::exists(cache / "music" / "classic" / "Chime.vq"));
    EXPECT_EQ(Row(1).value(kDownloadedColumn), QString());
    EXPECT_NE(dialog->Window(), nullptr);
}

TEST_F(LibraryWindow, AMissingLibraryFolderIsNamedAndClosesTheWindowLeavingNoCacheFolder) {
    // The script is empty: the failed first load closes the window, so Run() returns by itself.
    const fs::path wav = RunModal(u"file://" + Utf16FromPath(root / "nowhere"), [] {});
    EXPECT_TRUE(wav.empty());
    EXPECT_EQ(messages, QStringList{"Download Error: No such folder: " + QString::fromStdString((root / "nowhere").string())});
    EXPECT_FALSE(fs::exists(cache));
    EXPECT_EQ(dialog->Window(), nullptr);
    // What was selected last time is still there for when the library can be reached.
    EXPECT_FALSE(SettingValueExists(kStockDialogSubkey, u"CurIndex"));
    EXPECT_FALSE(SettingValueExists(kStockDialogSubkey, u"CurrentFolder"));
}

// Answers with a body a byte at a time, until the client goes away. Left alone, the whole
// body would take seconds, and a fetch that ignored Cancel would end with it.
test::LoopbackServer::Handler Trickle(std::atomic<bool>& gaveUp) {
    return [&gaveUp](int connection, const std::string&) {
        // 250 bytes at 20 ms each take about five seconds in all. The length in the header has to
        // match kBodyBytes.
        constexpr int kBodyBytes = 250;
        if (!test::SendText(connection, "HTTP/1.0 200 OK\r\nContent-Length: 250\r\n\r\n")) return;
        for (int sent = 0; sent < kBodyBytes; ++sent) {
            // A failed send is how the server learns that the client has gone.
            if (!test::SendText(connection, "x")) {
                gaveUp = true;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    };
}

TEST_F(LibraryWindow, CancelInTheProgressWindowStopsASlowFetch) {
    // Declared before the server, whose handler keeps a reference to it, so that it outlives the
    // server.
    std::atomic<bool> gaveUp{false};
    test::LoopbackServer slow(Trickle(gaveUp));
    QObject owner;
    bool progressShown = false;
    bool answered = false;
    test::WhenModalShows(owner, QStringLiteral("Loading Sounds"), [&](QWidget& progress) {
        progressShown = true;
        // The window keeps answering while the fetch runs: this timer fires from its loop.
        QTimer::singleShot(100, &progress, [&] {
            answered = true;
            auto* cancel = progress.findChild<QPushButton*>();
            ASSERT_NE(cancel, nullptr);
            EXPECT_EQ(cancel->text(), QStringLiteral("Cancel"));
            cancel->click();
        });
    });
    // Should the fetch run to its end instead, the window would open: close it to fail below.
    const fs::path wav = RunModal(Utf16FromUtf8(slow.Url("")), [this] { dialog->SendCommand(kIdCancel); });
    // The two flags show that the watch really ran; the checks below alone would not say how the
    // fetch ended.
    EXPECT_TRUE(progressShown);
    EXPECT_TRUE(answered);
    EXPECT_TRUE(wav.empty());
    // A cancelled fetch is the user's choice: no message, no half index in the cache.
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_FALSE(fs::exists(cache / "index.csv"));
    // The server notices the closed connection only on a later send, so this may come after the
    // window has gone.
    EXPECT_TRUE(QTest::qWaitFor([&] { return gaveUp.load(); }));
}

TEST_F(LibraryWindow, CancellingADownloadLeavesTheWindowOpenAndNoFile) {
    std::atomic<bool> gaveUp{false};
    test::LoopbackServer slow(Trickle(gaveUp));
    // The indexes are cached already: only the sound goes to the slow server.
    fs::create_directories(cache / "music" / "classic");
    // The opening folder needs the whole chain of indexes: root, music and music/classic. One left
    // out would be fetched from the slow server.
    fs::copy_file(server / "index.csv", cache / "index.csv");
    fs::copy_file(server / "music" / "index.csv", cache / "music" / "index.csv");
    fs::copy_file(server / "music" / "classic" / "index.csv", cache / "music" / "classic" / "index.csv");
    Open(Utf16FromUtf8(slow.Url("")));
    SelectRow(0);
    QObject owner;
    bool progressShown = false;
    test::WhenModalShows(owner, QStringLiteral("Downloading.."), [&](QWidget& progress) {
        progressShown = true;
        progress.close();  // the close box cancels too
    });
    // Returns once the progress window is gone, so the checks below see the final state.
    dialog->DownloadButton()->click();
    EXPECT_TRUE(progressShown);
    EXPECT_TRUE(dialog->ResultPath().empty());
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_FALSE(fs::exists(cache / "music" / "classic" / "Bell.vq"));
    EXPECT_EQ(Row(0).value(kDownloadedColumn), QString());
}

}  // namespace
}  // namespace tactivo
