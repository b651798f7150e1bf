/*
 * Runs the setlist window in its own event loop, drives it with commands and keys, and compares
 * the rows it shows with what is stored afterwards. The window's questions go to lambdas that take
 * their answers from the fixture's queues, so a test fills the queues before the run and then
 * sends commands in the matching order. Refusals are collected as texts and compared once the run
 * is over. Setlists are read back by name after the window has closed, which separates what was
 * saved from what was merely displayed.
 */
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <deque>

#include "base/text_encoding.h"
#include "presets/preset_rules.h"
#include "presets/setlist_rules.h"
#include "settings/scoped_folders.h"
#include "support/file_text.h"
#include "support/preset_rhythm.h"
#include "ui/framework/key_router.h"
#include "ui/presets/record_list_view.h"
#include "ui/presets/setlist_window.h"

namespace tactivo {
namespace {

using test::PresetRhythm;

using namespace setlistwindow;
using Kind = SetlistEntry::Kind;
using Advance = SetlistEntry::Advance;

// The window over a shown owner on fresh settings; its questions answered from queues, and
// what it reports kept.
class SetlistWindowTest : public testing::Test {
protected:
    void SetUp() override {
        KeyRouter::Install();
        owner.resize(500, 400);
        owner.show();
        // Saved in the opposite order to the alphabet, so the offered list, Ballad before Blue
        // Bossa, shows that the window does not simply use the order of saving.
        ASSERT_TRUE(SavePreset(u"", PresetEntry{u"Blue Bossa", PresetRhythm(132, 0)}).Accepted());
        ASSERT_TRUE(SavePreset(u"", PresetEntry{u"Ballad", PresetRhythm(60, 0)}).Accepted());
        // This text has to parse as a map, because the window refuses to add one that does not.
        test::WriteFileText(song, "intro: 2 96\nverse: 4 6/8 120\n");
        window.SetQuestions(Answering());
    }

    // The lambdas capture the fixture, not copies of its queues, so answers set after SetUp, or
    // changed in the middle of a run, still reach the window.
    SetlistWindow::Questions Answering() {
        SetlistWindow::Questions q;
        q.name = [this](QWidget*, const QString&, const QString&) { return Next(names); };
        q.preset = [this](QWidget*, const QStringList& offered) {
            offeredPresets = offered;
            return Next(presets);
        };
        q.mapFile = [this](QWidget*) { return Next(maps); };
        q.advance = [this](QWidget*, const SetlistEntry&) { return Next(rules); };
        q.confirmDelete = [this](QWidget*, const QString&) { return deleteAnswer; };
        q.report = [this](QWidget*, const QString& text) { reports << text; };
        return q;
    }

    // Takes the front answer off its queue. An empty queue gives nullopt instead of failing, so a
    // command sent once too often shows up as a missing row or report, not as a crash.
    static std::optional<QString> Next(std::deque<std::optional<QString>>& answers) {
        if (answers.empty()) return std::nullopt;
        std::optional<QString> answer = answers.front();
        answers.pop_front();
        return answer;
    }

    // Runs the window and calls body once it is open.
    void Run(const std::function<void()>& body) {
        // The run blocks until the window closes, so the body has to be queued first; the zero
        // timer fires once the event loop is turning.
        QTimer::singleShot(0, [this, body] {
            body();
            // Ends the run, which would otherwise wait forever. A body may have closed the window
            // itself, by choosing an entry for example, and then there is nothing left to cancel.
            if (window.Window()) window.SendCommand(kIdCancel);
        });
        window.Run(&owner);
    }

    QStringList EntryLines() const {
        QStringList lines;
        for (int row = 0; row < window.Entries()->count(); ++row) lines << window.Entries()->item(row)->text();
        return lines;
    }

    QStringList SetlistNames() const {
        QStringList names;
        for (int row = 0; row < window.Setlists()->RowCount(); ++row) names << window.Setlists()->Text(row, 0);
        return names;
    }

    // Declared first: the path below is built from its root, and members are destroyed in reverse,
    // so the folders outlast the window.
    test::FreshSettingsFolders folders;
    std::filesystem::path song = folders.root / "song.map";
    QWidget owner;
    SetlistWindow window;
    std::deque<std::optional<QString>> names, presets, maps, rules;
    QStringList offeredPresets, reports;
    // A standing answer, not a queue: it holds for later delete questions until a test changes it.
    bool deleteAnswer = true;
};

TEST_F(SetlistWindowTest, NewAddAndOrderEntriesStoredAtOnce) {
    names = {QStringLiteral(" Friday ")};
    presets = {QStringLiteral("Blue Bossa"), QStringLiteral("Ballad")};
    maps = {QString::fromStdString(song.string())};
    Run([&] {
        window.SendCommand(kNew);
        // The answer " Friday " was typed with spaces around it; the name is trimmed before it is
        // stored and listed.
        EXPECT_EQ(SetlistNames(), QStringList{QStringLiteral("Friday")});
        window.SendCommand(kAddPreset);
        EXPECT_EQ(offeredPresets, (QStringList{QStringLiteral("Ballad"), QStringLiteral("Blue Bossa")}));
        window.SendCommand(kAddMap);    // after the selected entry, with "at its end"
        window.Entries()->setCurrentRow(0);
        window.SendCommand(kAddPreset);  // between the two
        EXPECT_EQ(EntryLines(), (QStringList{QStringLiteral("1. Blue Bossa"), QStringLiteral("2. Ballad"),
                                             QStringLiteral("3. Map: song.map · next at its end")}));
        window.Entries()->setCurrentRow(2);
        // Swaps Blue Bossa, Map, Ballad into place from Blue Bossa, Ballad, Map. The selection has
        // to follow the moved entry to row 1, or repeated moves would pick up a different entry.
        QTest::keyClick(window.Entries(), Qt::Key_Up, Qt::ControlModifier);
        EXPECT_EQ(window.Entries()->currentRow(), 1);
        window.Entries()->setCurrentRow(0);
        window.SendCommand(kMoveDown);
        window.SendCommand(kMoveDown);  // already after the map: stays last
        // Blue Bossa went from row 0 to 1 to 2 with the first two moves; this third one, at the
        // bottom, must change nothing and report nothing.
        window.SendCommand(kMoveDown);
        EXPECT_EQ(EntryLines(), (QStringList{QStringLiteral("1. Map: song.map · next at its end"),
                                             QStringLiteral("2. Ballad"), QStringLiteral("3. Blue Bossa")}));
    });
    EXPECT_TRUE(reports.isEmpty()) << reports.join(u'\n').toStdString();
    // Looked up in small letters on purpose: names match whatever their capitals.
    const std::optional<SetlistSummary> stored = FindSetlist(u"friday");
    ASSERT_TRUE(stored);
    // The map keeps its full path here, though its row shows the file name alone.
    const std::vector<SetlistEntry> expected = {
        {Kind::kMap, Utf16FromPath(song), Advance::kEnd, 0},
        {Kind::kPreset, u"Ballad", Advance::kKey, 0},
        {Kind::kPreset, u"Blue Bossa", Advance::kKey, 0},
    };
    EXPECT_EQ(stored->entries, expected);
}

TEST_F(SetlistWindowTest, DraggingAnEntryStoresTheNewOrder) {
    // The entries leave the advance at its default, so the map's row carries no "next at its end",
    // unlike a map added through the window.
    ASSERT_TRUE(SaveSetlist(u"", u"Gig", {{Kind::kPreset, u"Ballad"}, {Kind::kPreset, u"Blue Bossa"},
                                          {Kind::kMap, Utf16FromPath(song)}}).Accepted());
    Run([&] {
        // What a drop does to the list's model: the first row moved to the end.
        QAbstractItemModel* model = window.Entries()->model();
        // Qt counts the destination before the row is taken out, so 3, the row count, means after
        // the last row; 2 would put Ballad between the other two.
        model->moveRow(QModelIndex(), 0, QModelIndex(), 3);
        EXPECT_EQ(EntryLines(), (QStringList{QStringLiteral("1. Blue Bossa"), QStringLiteral("2. Map: song.map"),
                                             QStringLiteral("3. Ballad")}));
    });
    const std::vector<SetlistEntry> expected = {
        {Kind::kPreset, u"Blue Bossa"}, {Kind::kMap, Utf16FromPath(song)}, {Kind::kPreset, u"Ballad"}};
    EXPECT_EQ(FindSetlist(u"Gig")->entries, expected);
}

TEST_F(SetlistWindowTest, RenameDeleteAndRefusals) {
    ASSERT_TRUE(SaveSetlist(u"", u"Friday", {{Kind::kPreset, u"Ballad"}}).Accepted());
    ASSERT_TRUE(SaveSetlist(u"", u"Saturday", {}).Accepted());
    const std::filesystem::path broken = folders.root / "broken.map";
    test::WriteFileText(broken, "8 120 Xx\n");
    // Used up in order by rename, new, rename and new. One command more or less would shift the
    // later answers to the wrong question.
    names = {QStringLiteral("saturday"), QStringLiteral("  "), QStringLiteral("Gig"), QStringLiteral("GIG")};
    maps = {QString::fromStdString(broken.string())};
    rules = {QStringLiteral("0"), QStringLiteral("end")};
    Run([&] {
        ASSERT_TRUE(window.SelectSetlist(u"friday"));
        window.SendCommand(kRename);  // taken
        window.SendCommand(kNew);     // no name
        window.SendCommand(kRename);  // to Gig
        EXPECT_EQ(SetlistNames(), (QStringList{QStringLiteral("Gig"), QStringLiteral("Saturday")}));
        // Renaming keeps the setlist's entries and leaves it selected, so the commands below act
        // on Gig.
        EXPECT_EQ(EntryLines(), QStringList{QStringLiteral("1. Ballad")});
        window.SendCommand(kNew);     // taken, in other capitals
        window.SendCommand(kAddMap);  // a map that does not parse is not added
        window.SendCommand(kAdvance);  // 0 bars
        window.SendCommand(kAdvance);  // @end on a preset
        deleteAnswer = false;
        window.SendCommand(kDelete);
        // Declining the question leaves both setlists in place.
        EXPECT_EQ(SetlistNames().size(), 2);
        deleteAnswer = true;
        window.SendCommand(kDelete);
        EXPECT_EQ(SetlistNames(), QStringList{QStringLiteral("Saturday")});
    });
    EXPECT_EQ(reports, (QStringList{
                           QStringLiteral("A setlist with same name already exists, please enter a different name."),
                           QStringLiteral("Please enter the setlist name."),
                           QStringLiteral("A setlist with same name already exists, please enter a different name."),
                           QString::fromStdString(broken.string() + ":1: expected a pattern of 4 beats, not 2 ('Xx')"),
                           QStringLiteral("an entry goes on after 1 to 9999 bars, not '@0'"),
                           QStringLiteral("@end is for a map, which has an end; a preset goes on after @N bars"),
                       }));
    EXPECT_FALSE(FindSetlist(u"Gig"));
}

TEST_F(SetlistWindowTest, GoneEntriesShowAsMissingAndPlayChoosesTheEntry) {
    // No preset called Polka is saved and the map's path does not exist. Such entries stay in the
    // list, keep their advance rule and are marked as missing.
    ASSERT_TRUE(SaveSetlist(u"", u"Friday", {{Kind::kPreset, u"Polka", Advance::kBars, 8},
                                             {Kind::kMap, u"/nowhere/gone.map", Advance::kEnd},
                                             {Kind::kPreset, u"Ballad"}}).Accepted());
    rules = {QStringLiteral("16")};
    Run([&] {
        EXPECT_EQ(EntryLines(), (QStringList{QStringLiteral("1. Polka · next after 8 bars (missing)"),
                                             QStringLiteral("2. Map: gone.map · next at its end (missing)"),
                                             QStringLiteral("3. Ballad")}));
        window.Entries()->setCurrentRow(2);
        window.SendCommand(kAdvance);
        EXPECT_EQ(window.Entries()->item(2)->text(), QStringLiteral("3. Ballad · next after 16 bars"));
        // Return on the list chooses the current row.
        QTest::keyClick(window.Entries(), Qt::Key_Return);
    });
    ASSERT_TRUE(window.Chosen());
    EXPECT_EQ(window.Chosen()->name, u"Friday");
    // The entry is a zero-based index, so the row numbered "3." is 2.
    EXPECT_EQ(window.Chosen()->entry, 2u);
    EXPECT_EQ(FindSetlist(u"Friday")->entries[2].advanceBars, 16);
}

}  // namespace
}  // namespace tactivo
