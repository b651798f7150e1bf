/*
 * Runs the sound library against a small library published on disk, reached by file URL or through
 * a loopback HTTP server. Loading a folder caches its index and lists the lines; a download or
 * preview fetches a scrambled file and unscrambles it. The tests compare results, request counts
 * and the tree left in the cache, since a failed step must leave no partial file. The fixture's
 * libraries share one cache folder whatever their address, so a test that tries both schemes must
 * mind what the first pass cached. The last test covers the URL rules and FetchFile alone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>
#include <string>
#include <vector>

#include "base/text_encoding.h"
#include "base/task_control.h"
#include "soundlibrary/fetch_file.h"
#include "soundlibrary/library_messages.h"
#include "soundlibrary/scrambled_file.h"
#include "soundlibrary/sound_library.h"
#include "support/file_text.h"
#include "support/full_disk.h"
#include "support/proxy_environment.h"
#include "support/static_file_server.h"
#include "support/temp_dir.h"
#include "support/test_task.h"
#include "support/wave_fixture.h"

namespace tactivo {
namespace {

namespace fs = std::filesystem;
using test::ReadFileText;
using test::WriteFileText;

// Publishing and reading use the same byte; with two different ones the unscrambled sound would
// not be a WAVE and its download would fail.
constexpr std::uint8_t kScramble = 0x3C;

using Walk = LibraryFolderContents;

std::vector<std::u16string> FolderNames(const Walk& walk) {
    std::vector<std::u16string> names;
    for (const Walk::Folder& folder : walk.folders) names.push_back(folder.name);
    return names;
}

// Every file and folder below `root`, as paths relative to it.
std::vector<std::string> TreeOf(const fs::path& root) {
    std::vector<std::string> entries;
    // The iterator throws when the root does not exist, so callers make sure something has been
    // cached first. It gives entries in no fixed order, hence the sort below.
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        entries.push_back(fs::relative(entry.path(), root).string());
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

// A library published on disk (the server's side) and a cache folder for it.
// Without proxies from the environment: every request stays on the loopback.
class SoundLibraryTest : public test::ProxyEnvironment {
protected:
    void SetUp() override {
        ProxyEnvironment::SetUp();
        fs::create_directories(server_);
        Publish("index.csv", "drums/index.csv\r\nmusic/index.csv\r\n");
        Publish("drums/index.csv", "Kick 1,0:00.4,0.1,Someone,Some Label\r\n");
        Publish("music/index.csv", "classic/index.csv\nTick,0:00.1,0.1,,\n");
        Publish("music/classic/index.csv", "Caf\xC3\xA9 Bell,0:00.2,0.1,A,B\n");
        PublishScrambled("drums/Kick 1.vq", kickWav_);
        PublishScrambled("drums/preview_Kick 1.vq", kickMp3_);
    }

    void Publish(const std::string& path, const std::string& content) {
        fs::create_directories((server_ / path).parent_path());
        WriteFileText(server_ / path, content);
    }
    void PublishScrambled(const std::string& path, const std::string& payload) {
        // The unscrambled copy lies outside the server's folder and is removed again, because one
        // test compares the whole tree below the temporary root.
        const fs::path plain = root_ / "plain";
        WriteFileText(plain, payload);
        fs::create_directories((server_ / path).parent_path());
        ASSERT_TRUE(ScrambleFile(plain, server_ / path, kScramble));
        fs::remove(plain);
    }

    // The cache folder is passed in directly and does not depend on the base URL. An index cached
    // over HTTP is therefore found by a file library too, and the reverse.
    SoundLibrary Library(const std::u16string& baseUrl) const {
        return SoundLibrary(LibraryLayout(baseUrl, cache_), kScramble);
    }
    SoundLibrary FileLibrary() const { return Library(u"file://" + Utf16FromPath(server_)); }

    test::TempDir root_{"tactivo-library"};
    fs::path server_ = root_ / "server";
    // Neither this folder nor its parent is created by SetUp, so a test can tell from their
    // absence that a step wrote nothing.
    fs::path cache_ = root_ / "cache" / "this-library";
    test::TestTask task_;
    const std::string kickWav_ = test::UsableWaveBytes(1000);
    const std::string kickMp3_ = "ID3 the kick's preview";
};

TEST_F(SoundLibraryTest, ASoundLineGivesItsFiveTextsAndIsDownloadedOnceItsVqIsCached) {
    const SoundLibrary library = FileLibrary();
    Walk first;
    ASSERT_EQ(library.LoadLibraryFolder(task_, u"drums", first), TaskResult::kOk);
    ASSERT_EQ(first.sounds.size(), 1u);
    const LibrarySound& kick = first.sounds[0];
    EXPECT_EQ(kick.folder, u"drums");
    EXPECT_EQ(kick.fields.name, u"Kick 1");
    EXPECT_EQ(kick.fields.length, u"0:00.4");
    EXPECT_EQ(kick.fields.sizeMb, u"0.1");
    EXPECT_EQ(kick.fields.composer, u"Someone");
    EXPECT_EQ(kick.fields.publisher, u"Some Label");
    EXPECT_FALSE(kick.downloaded);

    // These bytes are no scrambled WAVE: the listing goes by the presence of the .vq file and does
    // not look inside. Its folder exists because the first load cached the index there.
    WriteFileText(cache_ / "drums" / "Kick 1.vq", "cached");
    Walk second;
    ASSERT_EQ(library.LoadLibraryFolder(task_, u"drums", second), TaskResult::kOk);
    ASSERT_EQ(second.sounds.size(), 1u);
    EXPECT_TRUE(second.sounds[0].downloaded);
}

TEST_F(SoundLibraryTest, FolderLinesAddFoldersWhoseIndexIsFetchedOnceThenReadFromTheCache) {
    test::StaticFileServer server(server_);
    const SoundLibrary library = Library(Utf16FromUtf8(server.BaseUrl()));
    Walk root;
    ASSERT_EQ(library.LoadLibraryFolder(task_, u"", root), TaskResult::kOk);
    EXPECT_EQ(FolderNames(root), (std::vector<std::u16string>{u"drums", u"music"}));
    EXPECT_TRUE(root.sounds.empty());

    for (int load = 0; load < 2; ++load) {
        Walk music;
        ASSERT_EQ(library.LoadLibraryFolder(task_, u"music", music), TaskResult::kOk);
        ASSERT_EQ(music.folders.size(), 1u);
        EXPECT_EQ(music.folders[0].name, u"classic");
        EXPECT_EQ(music.folders[0].path, u"music/classic");
        ASSERT_EQ(music.sounds.size(), 1u);
        EXPECT_EQ(music.sounds[0].fields.name, u"Tick");
    }
    EXPECT_EQ(server.RequestsFor("/index.csv"), 1);
    EXPECT_EQ(server.RequestsFor("/music/index.csv"), 1);

    // Cached indexes are never fetched again, even when the server's copy changes.
    Publish("music/index.csv", "Other,0:00.1,0.1,,\n");
    Walk again;
    ASSERT_EQ(library.LoadLibraryFolder(task_, u"music", again), TaskResult::kOk);
    ASSERT_EQ(again.sounds.size(), 1u);
    EXPECT_EQ(again.sounds[0].fields.name, u"Tick");
}

TEST_F(SoundLibraryTest, NamesGoToTheServerPercentEncoded) {
    test::StaticFileServer server(server_);
    const SoundLibrary library = Library(Utf16FromUtf8(server.BaseUrl()));
    PublishScrambled("music/classic/Caf\xC3\xA9 Bell.vq", test::UsableWaveBytes());
    EXPECT_EQ(library.DownloadSound(task_, u"drums", u"Kick 1").result, TaskResult::kOk);
    EXPECT_EQ(library.DownloadSound(task_, u"music/classic", u"Caf\u00E9 Bell").result, TaskResult::kOk);
    EXPECT_EQ(server.RequestsFor("/drums/Kick%201.vq"), 1);
    // U+00E9 is the UTF-8 bytes C3 A9, which become %C3%A9; the space becomes %20 and the slashes
    // between folders stay as they are.
    EXPECT_EQ(server.RequestsFor("/music/classic/Caf%C3%A9%20Bell.vq"), 1);
}

TEST_F(SoundLibraryTest, ACachedSoundIsReDownloadedWithoutAFetchAndStillGivesItsWav) {
    test::StaticFileServer server(server_);
    const SoundLibrary library = Library(Utf16FromUtf8(server.BaseUrl()));
    const SoundDownload first = library.DownloadSound(task_, u"drums", u"Kick 1");
    ASSERT_EQ(first.result, TaskResult::kOk);
    EXPECT_FALSE(first.reDownloaded);
    EXPECT_EQ(ReadFileText(first.wav), kickWav_);
    EXPECT_TRUE(library.IsDownloaded(u"drums", u"Kick 1"));

    fs::remove(first.wav);  // the caller copies the WAV away and deletes it
    // The WAV is gone but its .vq is still cached, so it is unscrambled anew and the request count
    // below stays at one.
    const SoundDownload second = library.DownloadSound(task_, u"drums", u"Kick 1");
    ASSERT_EQ(second.result, TaskResult::kOk);
    EXPECT_TRUE(second.reDownloaded);
    EXPECT_EQ(ReadFileText(second.wav), kickWav_);
    EXPECT_EQ(server.RequestsFor("/drums/Kick%201.vq"), 1);
}

TEST_F(SoundLibraryTest, APreviewIsUnscrambledToAnMp3ThatLaterPreviewsReuse) {
    const SoundLibrary library = FileLibrary();
    const PreviewFile preview = library.FetchPreview(task_, u"drums", u"Kick 1");
    ASSERT_EQ(preview.result, TaskResult::kOk);
    EXPECT_EQ(preview.mp3, cache_ / "drums" / "preview_Kick 1.mp3");
    EXPECT_EQ(ReadFileText(preview.mp3), kickMp3_);
    // Unlike a sound, a preview keeps only the unscrambled file; the .vq is gone once the MP3 is
    // there.
    EXPECT_FALSE(fs::exists(cache_ / "drums" / "preview_Kick 1.vq"));

    // With the server's copy gone, the next success can only come from the cached MP3.
    fs::remove(server_ / "drums" / "preview_Kick 1.vq");
    EXPECT_EQ(library.FetchPreview(task_, u"drums", u"Kick 1").result, TaskResult::kOk);
    EXPECT_EQ(library.FetchPreview(task_, u"drums", u"Snare").result, TaskResult::kFailed);
}

TEST_F(SoundLibraryTest, HostileNamesWriteNothingOutsideTheCacheAndTheRestIsListed) {
    using namespace std::string_literals;
    // The s suffix keeps the embedded NUL and the lines after it; a plain literal would end there
    // when converted to std::string. Seven of the eight lines are refused, which is the count
    // checked below. A path such as ../../x taken from cache/this-library would land directly in
    // the temporary root, where the final tree comparison would show it.
    Publish("index.csv",
            "../../x/index.csv\n/etc/passwd\na/b/c/d/index.csv\na/b/c/d\n..\\..\\y\n"
            "nul\0byte,0:00.1\n../../z,0:00.1\n"
            "good/index.csv\n"s);
    Publish("good/index.csv",
            "Fine,0:00.1,0.1,,\n..,0:00.1\n.,0:00.1\ntab\there,0:00.1\nsub/index.csv\n");
    Publish("good/sub/index.csv", "deeper/index.csv\n");
    // Bottom has only a name and a length and still counts as a sound; the other three fields may
    // be missing.
    Publish("good/sub/deeper/index.csv", "deepest/index.csv\nBottom,0:00.1\n");
    const SoundLibrary library = FileLibrary();

    Walk root;
    ASSERT_EQ(library.LoadLibraryFolder(task_, u"", root), TaskResult::kOk);
    EXPECT_EQ(FolderNames(root), std::vector<std::u16string>{u"good"});
    EXPECT_TRUE(root.sounds.empty());
    EXPECT_EQ(root.skipped.size(), 7u);

    Walk good;
    ASSERT_EQ(library.LoadLibraryFolder(task_, u"good", good), TaskResult::kOk);
    ASSERT_EQ(good.sounds.size(), 1u);
    EXPECT_EQ(good.sounds[0].fields.name, u"Fine");
    EXPECT_EQ(FolderNames(good), std::vector<std::u16string>{u"sub"});

    Walk deeper;
    ASSERT_EQ(library.LoadLibraryFolder(task_, u"good/sub/deeper", deeper), TaskResult::kOk);
    EXPECT_TRUE(deeper.folders.empty());  // a fourth level is refused
    ASSERT_EQ(deeper.sounds.size(), 1u);

    // Steps asked for unsafe places refuse before touching the disk.
    const std::u16string unsafe[] = {u"../../x", u"/etc", u"a/b/c/d", u"nul\0byte"s, u".."};
    // Each text is tried as a folder to load, as a sound name, and as the folder of a download and
    // of a preview.
    for (const std::u16string& where : unsafe) {
        Walk walk;
        EXPECT_EQ(library.LoadLibraryFolder(task_, where, walk), TaskResult::kFailed);
        EXPECT_EQ(library.DownloadSound(task_, u"good", where).result, TaskResult::kFailed);
        EXPECT_EQ(library.DownloadSound(task_, where, u"Fine").result, TaskResult::kFailed);
        EXPECT_EQ(library.FetchPreview(task_, where, u"Fine").result, TaskResult::kFailed);
    }
    // The cache has no index.csv in good/sub: loading good/sub/deeper directly creates the folders
    // on the way but does not fetch the index between.
    EXPECT_EQ(TreeOf(root_.path()),
              (std::vector<std::string>{
                  "cache", "cache/this-library", "cache/this-library/good",
                  "cache/this-library/good/index.csv", "cache/this-library/good/sub",
                  "cache/this-library/good/sub/deeper", "cache/this-library/good/sub/deeper/index.csv",
                  "cache/this-library/index.csv", "server", "server/drums",
                  "server/drums/Kick 1.vq", "server/drums/index.csv", "server/drums/preview_Kick 1.vq",
                  "server/good", "server/good/index.csv", "server/good/sub",
                  "server/good/sub/deeper", "server/good/sub/deeper/index.csv",
                  "server/good/sub/index.csv", "server/index.csv", "server/music",
                  "server/music/classic", "server/music/classic/index.csv", "server/music/index.csv"}));
}

TEST_F(SoundLibraryTest, AnIndexThatIsNoIndexOrTooLargeIsADownloadErrorAndNothingIsCached) {
    struct Case {
        const char* name;
        std::string index;
        bool kept;
    };
    // The byte-order mark is a literal of its own because a hex escape takes every hex digit that
    // follows: joined, \xBF would swallow the d of drums. The oversized index passes the 4096
    // bytes set below with its 5000 x's.
    const Case cases[] = {
        {"a login page", "<html>\n<head><title>Sign in</title></head>\n<body>Welcome</body>\n</html>\n",
         false},
        {"over the size limit", "drums/index.csv\n" + std::string(5000, 'x') + ",1\n", false},
        {"a byte-order mark before the first folder", "\xEF\xBB\xBF" "drums/index.csv\nmusic/index.csv\n",
         true},
        {"only empty lines", "\r\n\r\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the parent as well, so each case starts without any cache and the check for an
        // absent folder means something.
        fs::remove_all(cache_.parent_path());
        Publish("index.csv", c.index);
        test::StaticFileServer server(server_);
        for (const bool http : {false, true}) {
            SCOPED_TRACE(http ? "http" : "file");
            SoundLibrary library = http ? Library(Utf16FromUtf8(server.BaseUrl())) : FileLibrary();
            LibraryLimits limits;
            limits.index.maxBytes = 4096;
            library.SetLimits(limits);
            Walk walk;
            EXPECT_EQ(library.LoadLibraryFolder(task_, u"", walk),
                      c.kept ? TaskResult::kOk : TaskResult::kFailed);
            // The address could be read, so an unusable index is told apart from a failed
            // connection.
            EXPECT_FALSE(walk.connectionFailed);
            EXPECT_EQ(walk.failure, c.kept ? u"" : std::u16string(kDownloadErrorText));
            EXPECT_EQ(fs::exists(cache_ / "index.csv"), c.kept);
            if (c.kept) {
                EXPECT_EQ(FolderNames(walk).size(), c.index.find("drums") != std::string::npos ? 2u : 0u);
                // The index kept by the file pass must go, or the http pass would read it from the
                // shared cache instead of fetching.
                fs::remove_all(cache_);
            } else {
                // Not even an empty folder for the address stays behind.
                EXPECT_FALSE(fs::exists(cache_));
            }
        }
    }
}

TEST_F(SoundLibraryTest, ASoundIsKeptOnlyWhenItsWaveIsAUsableSoundWithinTheLimit) {
    struct Case {
        const char* name;
        std::string payload;
    };
    // The last case starts with a usable WAVE and passes the limit of 150000 bytes by the 200000
    // zeros behind it.
    const Case cases[] = {
        {"not a WAVE at all", "<html>captive portal</html>"},
        {"a WAVE cut short", kickWav_.substr(0, 30)},
        {"a WAVE too long for a metronome sound", test::UsableWaveBytes(44100)},
        {"over the size limit", test::UsableWaveBytes(100) + std::string(200000, '\0')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PublishScrambled("drums/Kick 1.vq", c.payload);
        for (const bool http : {false, true}) {
            SCOPED_TRACE(http ? "http" : "file");
            test::StaticFileServer server(server_);
            SoundLibrary library = http ? Library(Utf16FromUtf8(server.BaseUrl())) : FileLibrary();
            LibraryLimits limits;
            limits.sound.maxBytes = 150000;
            library.SetLimits(limits);
            Walk walk;
            ASSERT_EQ(library.LoadLibraryFolder(task_, u"drums", walk), TaskResult::kOk);
            // Taken after the load, so the indexes and their folders are already in it and
            // whatever differs later was left by the failed download.
            const std::vector<std::string> before = TreeOf(cache_);
            const SoundDownload download = library.DownloadSound(task_, u"drums", u"Kick 1");
            EXPECT_EQ(download.result, TaskResult::kFailed);
            EXPECT_TRUE(download.wav.empty());
            EXPECT_EQ(TreeOf(cache_), before);
        }
    }

    // One cached already but spoilt is dropped, so the next download fetches it again.
    PublishScrambled("drums/Kick 1.vq", kickWav_);
    const SoundLibrary library = FileLibrary();
    // The cached file is scrambled with the right byte but holds CSV text, so the fault shows only
    // once it is unscrambled and examined as a WAVE.
    ASSERT_TRUE(ScrambleFile(server_ / "index.csv", cache_ / "drums" / "Kick 1.vq", kScramble));
    EXPECT_EQ(library.DownloadSound(task_, u"drums", u"Kick 1").result, TaskResult::kFailed);
    EXPECT_FALSE(library.IsDownloaded(u"drums", u"Kick 1"));
    const SoundDownload fetched = library.DownloadSound(task_, u"drums", u"Kick 1");
    ASSERT_EQ(fetched.result, TaskResult::kOk);
    EXPECT_EQ(ReadFileText(fetched.wav), kickWav_);
}

TEST_F(SoundLibraryTest, DownloadsAtOnceEachGetAWaveOfTheirOwn) {
    test::StaticFileServer server(server_);
    const SoundLibrary library = Library(Utf16FromUtf8(server.BaseUrl()));
    Walk walk;
    ASSERT_EQ(library.LoadLibraryFolder(task_, u"drums", walk), TaskResult::kOk);
    constexpr int kDownloads = 8;
    // Sized before the threads start: each holds a reference to its own element, which a growing
    // vector would leave dangling. No two threads write the same one, so the results need no lock.
    std::vector<SoundDownload> downloads(kDownloads);
    {
        // The threads join when this vector is destroyed at the end of the block, so the results
        // are complete before they are read below.
        std::vector<std::jthread> threads;
        for (SoundDownload& download : downloads) {
            threads.emplace_back([&library, &download] {
                TaskControl task;
                download = library.DownloadSound(task, u"drums", u"Kick 1");
            });
        }
    }
    std::vector<fs::path> wavs;
    for (const SoundDownload& download : downloads) {
        ASSERT_EQ(download.result, TaskResult::kOk);
        wavs.push_back(download.wav);
    }
    // A caller deletes its copy once done: that must never take another one's away.
    for (const fs::path& wav : wavs) {
        // If two results named the same file, the second read would find it deleted and return
        // empty text.
        EXPECT_EQ(ReadFileText(wav), kickWav_);
        fs::remove(wav);
    }
    EXPECT_EQ(TreeOf(cache_ / "drums"), (std::vector<std::string>{"Kick 1.vq", "index.csv"}));
}

TEST_F(SoundLibraryTest, NamesWhoseAddressIsTooLongToFetchAreLeftOutOfTheList) {
    // The longest URL is the preview's: base, "/drums/preview_", the name and ".vq".
    test::StaticFileServer server(server_);
    const std::u16string base = Utf16FromUtf8(server.BaseUrl());
    // The fixed part has 18 characters, so a base of 21 leaves 259 - (21 + 18) = 220 for the name:
    // 220 characters just fit and 221 do not. The names are plain letters, which percent-encoding
    // does not lengthen.
    const std::size_t room = 259 - (base.size() + std::u16string(u"/drums/preview_.vq").size());
    const std::string fits(room, 'n');
    const std::string tooLong(room + 1, 'l');
    Publish("drums/index.csv", fits + ",0:00.1\n" + tooLong + ",0:00.1\n");
    Walk walk;
    ASSERT_EQ(Library(base).LoadLibraryFolder(task_, u"drums", walk), TaskResult::kOk);
    ASSERT_EQ(walk.sounds.size(), 1u);
    EXPECT_EQ(walk.sounds[0].fields.name, Utf16FromUtf8(fits));
    ASSERT_EQ(walk.skipped.size(), 1u);

    // A folder on disk has no such limit.
    Walk onDisk;
    // Both libraries share the cache, so this load reads the index that HTTP already stored. It
    // still lists both names, so the cached index must be the complete one and the leaving out
    // happens on each load.
    ASSERT_EQ(FileLibrary().LoadLibraryFolder(task_, u"drums", onDisk), TaskResult::kOk);
    EXPECT_EQ(onDisk.sounds.size(), 2u);
}

TEST_F(SoundLibraryTest, FetchingAgainListsWhatTheServerAddedAndKeepsDownloadedSounds) {
    test::StaticFileServer server(server_);
    const SoundLibrary library = Library(Utf16FromUtf8(server.BaseUrl()));
    Walk first;
    // With an empty cache, loading a folder fetches the root index too; this is the one root
    // request counted at the end.
    ASSERT_EQ(library.LoadLibraryFolder(task_, u"drums", first), TaskResult::kOk);
    ASSERT_EQ(library.DownloadSound(task_, u"drums", u"Kick 1").result, TaskResult::kOk);
    Publish("drums/index.csv", "Kick 1,0:00.4,0.1,Someone,Some Label\nSnare,0:00.2,0.1,,\n");

    Walk cached;
    ASSERT_EQ(library.LoadLibraryFolder(task_, u"drums", cached), TaskResult::kOk);
    EXPECT_EQ(cached.sounds.size(), 1u);

    Walk fresh;
    ASSERT_EQ(library.LoadLibraryFolder(task_, u"drums", fresh, LoadMode::kFetchAgain), TaskResult::kOk);
    ASSERT_EQ(fresh.sounds.size(), 2u);
    // The new index replaces only the listing; the .vq from before stays, so the sound still
    // counts as downloaded.
    EXPECT_TRUE(fresh.sounds[0].downloaded);
    EXPECT_EQ(fresh.sounds[1].fields.name, u"Snare");
    EXPECT_EQ(server.RequestsFor("/drums/index.csv"), 2);
    EXPECT_EQ(server.RequestsFor("/index.csv"), 1);  // only the folder's own index
}

TEST_F(SoundLibraryTest, ALibraryFolderThatDoesNotExistIsNamedAndLeavesNoCacheFolder) {
    const fs::path nowhere = root_ / "nowhere";
    const SoundLibrary library = Library(u"file://" + Utf16FromPath(nowhere));
    Walk walk;
    EXPECT_EQ(library.LoadLibraryFolder(task_, u"", walk), TaskResult::kFailed);
    EXPECT_FALSE(walk.connectionFailed);
    // For a file library, a base folder that does not exist gets a message with its path. A folder
    // that exists but lacks a root index counts as a failed connection instead.
    EXPECT_EQ(walk.failure, u"No such folder: " + Utf16FromPath(nowhere));
    EXPECT_FALSE(fs::exists(cache_.parent_path()));

    // The socket is held until the load has ended, so its port cannot go to another process that
    // would answer.
    const int refusing = test::OpenLoopbackSocket(false);
    Walk refused;
    EXPECT_EQ(Library(u"http://127.0.0.1:" + Utf16FromUtf8(std::to_string(test::LocalPort(refusing))))
                  .LoadLibraryFolder(task_, u"", refused),
              TaskResult::kFailed);
    ::close(refusing);
    EXPECT_TRUE(refused.connectionFailed);
    EXPECT_FALSE(fs::exists(cache_.parent_path()));
}

TEST_F(SoundLibraryTest, AFullDiskIsSaidAsSuchNotAsAFailedConnection) {
    test::StaticFileServer server(server_);
    for (const bool http : {false, true}) {
        SCOPED_TRACE(http ? "http" : "file");
        const SoundLibrary library = http ? Library(Utf16FromUtf8(server.BaseUrl())) : FileLibrary();
        Walk walk;
        {
            test::ScopedFullDisk full;
            EXPECT_EQ(library.LoadLibraryFolder(task_, u"", walk), TaskResult::kFailed);
        }
        EXPECT_FALSE(walk.connectionFailed);
        EXPECT_EQ(walk.failure, std::u16string(kCacheFullText));
        EXPECT_FALSE(fs::exists(cache_));

        Walk drums;
        // Caches the root index and the one of drums, so that in the next block only the sound
        // itself is left to write.
        ASSERT_EQ(library.LoadLibraryFolder(task_, u"drums", drums), TaskResult::kOk);
        {
            test::ScopedFullDisk full;
            const SoundDownload download = library.DownloadSound(task_, u"drums", u"Kick 1");
            EXPECT_EQ(download.result, TaskResult::kFailed);
            EXPECT_TRUE(download.diskFull);
        }
        EXPECT_FALSE(library.IsDownloaded(u"drums", u"Kick 1"));
        // Clears what this pass cached, or the http pass would find the root index and have
        // nothing to write to the full disk.
        fs::remove_all(cache_);
    }
}

TEST_F(SoundLibraryTest, ADroppedDownloadLeavesNoFileAndTheNextTryFetchesAgain) {
    test::StaticFileServer server(server_);
    const SoundLibrary library = Library(Utf16FromUtf8(server.BaseUrl()));
    Walk walk;
    ASSERT_EQ(library.LoadLibraryFolder(task_, u"drums", walk), TaskResult::kOk);
    const std::vector<std::string> before = TreeOf(cache_);

    // Set after the folder is loaded, so the indexes arrive whole and only the sound is cut off
    // after ten bytes.
    server.DropAfterBytes(10);
    const SoundDownload dropped = library.DownloadSound(task_, u"drums", u"Kick 1");
    EXPECT_EQ(dropped.result, TaskResult::kFailed);
    EXPECT_TRUE(dropped.wav.empty());
    EXPECT_EQ(TreeOf(cache_), before);
    EXPECT_FALSE(library.IsDownloaded(u"drums", u"Kick 1"));

    server.DropAfterBytes(-1);
    const SoundDownload retried = library.DownloadSound(task_, u"drums", u"Kick 1");
    ASSERT_EQ(retried.result, TaskResult::kOk);
    EXPECT_FALSE(retried.reDownloaded);
    EXPECT_EQ(ReadFileText(retried.wav), kickWav_);
    EXPECT_EQ(server.RequestsFor("/drums/Kick%201.vq"), 2);
}

TEST_F(SoundLibraryTest, WithoutARootIndexTheConnectionFails) {
    fs::remove(server_ / "index.csv");
    for (const bool http : {false, true}) {
        SCOPED_TRACE(http ? "http" : "file");
        test::StaticFileServer server(server_);
        const SoundLibrary library =
            http ? Library(Utf16FromUtf8(server.BaseUrl())) : FileLibrary();
        Walk walk;
        EXPECT_EQ(library.LoadLibraryFolder(task_, u"", walk), TaskResult::kFailed);
        // Without the root index nothing of the library can be listed, so this counts as a
        // connection failure even for a file URL.
        EXPECT_TRUE(walk.connectionFailed);
        EXPECT_FALSE(fs::exists(cache_ / "index.csv"));
    }
}

TEST_F(SoundLibraryTest, AFolderWhoseIndexIsMissingFailsWithoutAConnectionFailure) {
    // The root index loads, which shows that the library is reachable; only the folder it names is
    // missing.
    Publish("index.csv", "gone/index.csv\n");
    Walk walk;
    EXPECT_EQ(FileLibrary().LoadLibraryFolder(task_, u"gone", walk), TaskResult::kFailed);
    EXPECT_FALSE(walk.connectionFailed);
    EXPECT_TRUE(walk.sounds.empty());
}

TEST_F(SoundLibraryTest, ACancelledStepEndsCancelledWithNoMessage) {
    // The first poll cancels the fetch of the root index.
    task_.StopAtPoll(1);
    Walk walk;
    EXPECT_EQ(FileLibrary().LoadLibraryFolder(task_, u"", walk), TaskResult::kCancelled);
    EXPECT_FALSE(walk.connectionFailed);
    EXPECT_FALSE(fs::exists(cache_ / "index.csv"));

    // With the index cached, a stop request before a line ends the walk.
    test::TestTask fresh;
    // task_ is set to stop, so another task fills the cache. After this both indexes are there,
    // and the first poll of the next load comes before a line instead of during a fetch.
    ASSERT_EQ(FileLibrary().LoadLibraryFolder(fresh, u"drums", walk), TaskResult::kOk);
    test::TestTask cancelling;
    cancelling.StopAtPoll(1);
    Walk cancelled;
    EXPECT_EQ(FileLibrary().LoadLibraryFolder(cancelling, u"drums", cancelled), TaskResult::kCancelled);
    EXPECT_TRUE(cancelled.sounds.empty());

    test::TestTask downloadCancel;
    // The sound is not cached yet, so the stop falls into its fetch and no .vq may remain.
    downloadCancel.StopAtPoll(1);
    EXPECT_EQ(FileLibrary().DownloadSound(downloadCancel, u"drums", u"Kick 1").result, TaskResult::kCancelled);
    EXPECT_FALSE(FileLibrary().IsDownloaded(u"drums", u"Kick 1"));
}

TEST(FetchFile, TakesOnlyHttpAndAbsoluteFileUrls) {
    EXPECT_EQ(LibraryUrlScheme(u"HTTP://h/x"), UrlScheme::kHttp);
    EXPECT_EQ(LibraryUrlScheme(u"file:///x"), UrlScheme::kFile);
    EXPECT_FALSE(LibraryUrlScheme(u"https://h/x"));
    EXPECT_FALSE(LibraryUrlScheme(u"/srv/lib"));
    EXPECT_EQ(FileUrlPath(u"file:///srv/my lib"), fs::path("/srv/my lib"));
    EXPECT_EQ(FileUrlPath(u"file://localhost/srv/lib"), fs::path("/srv/lib"));
    // What stands between the second and third slash is a host. Here it is srv, not a folder, so
    // the URL is refused; an empty host or localhost is accepted.
    EXPECT_FALSE(FileUrlPath(u"file://srv/lib"));
    EXPECT_FALSE(FileUrlPath(u"file://"));

    test::TempDir dir("tactivo-fetch");
    test::TestTask task;
    EXPECT_EQ(FetchFile(task, u"https://127.0.0.1/x", dir / "x"), TaskResult::kFailed);
    // A folder is not a file that can be fetched, and neither failure may leave a target behind.
    EXPECT_EQ(FetchFile(task, u"file://" + Utf16FromPath(dir.path()), dir / "x"), TaskResult::kFailed);
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

}  // namespace
}  // namespace tactivo
