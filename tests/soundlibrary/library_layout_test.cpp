/*
 * Checks how a library's folders and sounds map to cache files and download URLs, and how a base
 * URL gets its cache folder name. Both mappings share the same relative structure, so a file and
 * its source differ mainly in what stands in front.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "soundlibrary/library_layout.h"
#include "soundlibrary/library_names.h"

namespace tactivo {
namespace {

TEST(LibraryLayout, PlacesEachFileOfAFolderBelowTheCacheAndTheBaseUrl) {
    // The final slash of the base URL is dropped, which keeps the joined URLs from getting two.
    // Blanks stay as they are in these URLs.
    const LibraryLayout layout(u"http://h/stock/audio/", "/c");
    EXPECT_EQ(layout.BaseUrl(), u"http://h/stock/audio");
    EXPECT_EQ(layout.RootIndexFile(), "/c/index.csv");
    EXPECT_EQ(layout.FolderIndexFile(u"music/classic"), "/c/music/classic/index.csv");
    EXPECT_EQ(layout.ScrambledPreviewFile(u"drums", u"Kick 1"), "/c/drums/preview_Kick 1.vq");
    EXPECT_EQ(layout.PreviewMp3File(u"drums", u"Kick 1"), "/c/drums/preview_Kick 1.mp3");
    EXPECT_EQ(layout.ScrambledSoundFile(u"drums", u"Kick 1"), "/c/drums/Kick 1.vq");
    EXPECT_EQ(layout.SoundWavFile(u"drums", u"Kick 1"), "/c/drums/Kick 1.wav");
    EXPECT_EQ(layout.RootIndexUrl(), u"http://h/stock/audio/index.csv");
    EXPECT_EQ(layout.FolderIndexUrl(u"drums"), u"http://h/stock/audio/drums/index.csv");
    EXPECT_EQ(layout.PreviewUrl(u"drums", u"Kick 1"), u"http://h/stock/audio/drums/preview_Kick 1.vq");
    EXPECT_EQ(layout.SoundUrl(u"drums", u"Kick 1"), u"http://h/stock/audio/drums/Kick 1.vq");
}

// Two of the URLs differ only in their last character, far beyond the 80 allowed for a name, so
// shortening alone would make them collide.
TEST(LibraryLayout, GivesEveryBaseUrlItsOwnSafeCacheFolder) {
    const std::u16string urls[] = {
        u"http://127.0.0.1:8000",
        u"http://127.0.0.1:8001",
        u"http://127.0.0.1:8000/lib",
        u"file:///usr/share/tactivo/library",
        u"file:///usr/share/tactivo/library/..",
        u"http://h/" + std::u16string(300, u'x'),
        u"http://h/" + std::u16string(300, u'x') + u"y",
        u"..",
        u"",
    };
    std::set<std::string> names;
    for (const std::u16string& url : urls) {
        const std::string name = CacheFolderNameForUrl(url);
        SCOPED_TRACE(name);
        EXPECT_TRUE(IsSafeLibraryName(std::u16string(name.begin(), name.end())));
        EXPECT_NE(name.front(), '.');
        EXPECT_LE(name.size(), 80u);
        names.insert(name);
    }
    // The set drops duplicates, so its size matches only if all names differ.
    EXPECT_EQ(names.size(), std::size(urls));
    // The scheme goes, and the colon and slash become underscores. These 19 characters end with
    // the hyphen, and what follows is left open.
    EXPECT_EQ(CacheFolderNameForUrl(u"http://127.0.0.1:8000/lib").substr(0, 19), "127.0.0.1_8000_lib-");
}

}  // namespace
}  // namespace tactivo
