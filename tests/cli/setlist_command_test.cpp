/*
 * Runs the command line's setlist actions (save, list, show, delete) in fresh settings folders and
 * compares the exact output. The fixture first stores two presets and a tempo map, since entries
 * are checked against them when a setlist is saved. Later tests remove those sources again to see
 * how a stored setlist shows entries that have gone. Refused commands must leave the setlist
 * folder unchanged.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "cli/cli_runner.h"
#include "presets/setlist_record.h"
#include "settings/scoped_folders.h"
#include "support/file_text.h"

namespace tactivo {
namespace {

namespace fs = std::filesystem;

// The unnamed namespace keeps this helper apart from those of the same name in other test files.
void Expect(const std::vector<std::string>& args, const std::string& out) { test::ExpectCliOutput(args, out); }

class SetlistCommandTest : public testing::Test {
protected:
    // The map is valid, so the tests that use it fail only for reasons of their own. Presets and
    // setlists are numbered separately: the first setlist saved is again 1.
    SetlistCommandTest() {
        test::WriteFileText(song, "intro: 2 96\nverse: 4 6/8 120 X..x..\n");
        Expect({"preset", "save", "Blue Bossa", "--tempo", "132"}, "1\n");
        Expect({"preset", "save", "Ballad", "--tempo", "60"}, "2\n");
    }

    test::FreshSettingsFolders folders;
    fs::path song = folders.root / "song.map";
};

TEST_F(SetlistCommandTest, SaveListShowAndDelete) {
    Expect({"setlist", "list"}, "");
    Expect({"setlist", "save", " Friday ", "blue bossa@8", "map:" + song.string() + "@end", "Ballad"}, "1\n");
    Expect({"setlist", "save", "Encore", "Ballad@4"}, "2\n");
    // The columns are name, number of entries and setlist number, ordered by name: Encore comes
    // first although it was saved second.
    Expect({"setlist", "list"}, "Encore\t1\t2\nFriday\t3\t1\n");
    // Presets as they spell themselves, maps by their full path.
    Expect({"setlist", "show", "FRIDAY"}, "1\tBlue Bossa@8\n2\tmap:" + song.string() + "@end\n3\tBallad\n");
    // Saving a stored name replaces its entries.
    Expect({"setlist", "save", "friday", "Ballad"}, "1\n");
    // Three entries have become one. The setlist keeps number 1 but takes the spelling of the
    // latest save, as the last list shows with "friday".
    Expect({"setlist", "show", "Friday"}, "1\tBallad\n");
    Expect({"setlist", "delete", "ENCORE"}, "");
    Expect({"setlist", "list"}, "friday\t1\t1\n");
}

TEST_F(SetlistCommandTest, AMapGivenByARelativePathIsStoredInFull) {
    // The working folder belongs to the whole process, so it is put back before any check, and
    // before the temporary folder it points into is removed.
    const fs::path here = fs::current_path();
    fs::current_path(folders.root.path());
    const test::CliResult run = test::RunCli({"setlist", "save", "Gig", "map:song.map"});
    fs::current_path(here);
    EXPECT_EQ(run.status, 0) << run.err;
    Expect({"setlist", "show", "Gig"}, "1\tmap:" + song.string() + "\n");
}

TEST_F(SetlistCommandTest, GoneEntriesAreShownAsMissing) {
    // Both entries must exist at this point, because saving refuses an unknown preset or an
    // unreadable map. Removing them afterwards keeps their lines and adds a "missing" column.
    Expect({"setlist", "save", "Friday", "Blue Bossa", "map:" + song.string()}, "1\n");
    fs::remove(song);
    Expect({"preset", "delete", "blue bossa"}, "");
    Expect({"setlist", "show", "Friday"}, "1\tBlue Bossa\tmissing\n2\tmap:" + song.string() + "\tmissing\n");
}

TEST_F(SetlistCommandTest, RefusalsSayWhyAndWriteNothing) {
    Expect({"setlist", "save", "Friday", "Ballad"}, "1\n");
    const auto before = test::FolderFiles(SetlistFolder());
    const fs::path broken = folders.root / "broken.map";
    // The first line is valid and the second asks for 0 bars, so the message has to carry line
    // number 2.
    test::WriteFileText(broken, "8 120\n0 96\n");
    // Messages are given without the program's prefix and line end, which the loop adds. The
    // "Ballad@0" case starts with a valid entry to show that one bad entry refuses the whole
    // setlist.
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"setlist", "save", "  ", "Ballad"}, "Please enter the setlist name."},
        {{"setlist", "save", "Gig", "Polka"}, "no preset named 'Polka'"},
        {{"setlist", "save", "Gig", "Ballad", "Ballad@0"}, "an entry goes on after 1 to 9999 bars, not '@0'"},
        {{"setlist", "save", "Gig", "Ballad@end"}, "@end is for a map, which has an end; a preset goes on after @N bars"},
        {{"setlist", "save", "Gig", "map:" + broken.string()}, broken.string() + ":2: expected at least 1 bar, not 0"},
        {{"setlist", "save", "Gig", "map:" + (folders.root / "none.map").string()},
         "cannot read the tempo map '" + (folders.root / "none.map").string() + "': No such file or directory"},
        {{"setlist", "save", "Gig"}, "setlist save needs at least one ENTRY (a preset name or map:PATH)"},
        {{"setlist", "show"}, "setlist needs a NAME"},
        {{"setlist", "show", "Gig"}, "no setlist named 'Gig'"},
        {{"setlist", "delete", "Gig"}, "no setlist named 'Gig'"},
        {{"setlist", "rename", "Gig"}, "unknown setlist action 'rename' (one of list, show, save, delete)"},
        {{"setlist", "list", "Gig"}, "unexpected argument 'Gig'"},
        {{"setlist"}, "setlist needs an action: list, show, save or delete"},
    };
    // The folder still holds the one setlist saved above, so a partial write or an overwrite would
    // both show.
    for (const auto& c : cases) {
        const test::CliResult run = test::RunCli(c.args);
        EXPECT_EQ(run.status, 2) << test::JoinedArgs(c.args);
        EXPECT_EQ(run.err, "tactivo-cli: " + c.message + "\n") << test::JoinedArgs(c.args);
        EXPECT_EQ(run.out, "") << test::JoinedArgs(c.args);
        EXPECT_EQ(test::FolderFiles(SetlistFolder()), before) << test::JoinedArgs(c.args);
    }
}

}  // namespace
}  // namespace tactivo
