/*
 * Drives the preset list and the sound scheme list the way a user would and checks what they show,
 * store and hand back. A test stores its records first, then gives Run a body that executes inside
 * the window's event loop; Run cancels a window the body left open. Rows, menus and sizes are
 * therefore checked in the body, while the chosen record, the settings and the files can be
 * checked after Run returns. The fixture answers the delete question by itself, and WhenEditorRuns
 * works the editing dialogs.
 */
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

#include "presets/preset_record.h"
#include "presets/sound_scheme_rules.h"
#include "settings/record_file.h"
#include "settings/settings_store.h"
#include "ui/framework/recording_frame.h"
#include "ui/presets/list_window_fixture.h"
#include "ui/presets/modal_driver.h"
#include "ui/presets/preset_dialog.h"
#include "ui/presets/preset_list_window.h"
#include "ui/presets/sound_scheme_dialog.h"
#include "ui/presets/sound_scheme_list_window.h"

namespace tactivo {
namespace {

using namespace recordlist;
using test::ListWindowFixture;

// Column numbers of the preset list, in the order the window creates them; the sort settings store
// these numbers too. kId holds the record name and is hidden.
constexpr int kName = 0;
constexpr int kTempo = 1;
constexpr int kMeasure = 2;
constexpr int kSubdiv = 3;
constexpr int kPractice = 4;
constexpr int kId = 5;

using PresetList = ListWindowFixture;

// Calls action with the editing dialog of type Dialog once it runs over the list.
template <class Dialog>
void WhenEditorRuns(std::function<void(Dialog&)> action) {
    // Arm this before the command that opens the editor, because that command does not return
    // until the dialog has closed. The timer looks every 5 ms and ignores modal windows of other
    // types.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, action] {
        auto* dialog = dynamic_cast<Dialog*>(LDialog::FromWidget(QApplication::activeModalWidget()));
        if (!dialog || !dialog->Window()->isVisible()) return;
        // Stopped before the action runs, so that events handled during the action cannot fire it
        // a second time.
        poll->stop();
        poll->deleteLater();
        action(*dialog);
    });
    poll->start(5);
}

TEST_F(PresetList, ShowsEachPresetWithItsNamesAndTheRecordNameHidden) {
    // The numbers 5 and 2 are indexes into the rhythm tables; the list shows the names found
    // there, "5(3+2)" and "3".
    const std::u16string waltz = AddPreset(u"Waltz", 90, 5, 2);
    PresetListWindow window;
    Run(window, [&] {
        EXPECT_EQ(window.Window()->windowTitle(), QStringLiteral("Preset"));
        ASSERT_EQ(window.List()->RowCount(), 1);
        EXPECT_EQ(Column(window, kName), QStringList{QStringLiteral("Waltz")});
        EXPECT_EQ(Column(window, kTempo), QStringList{QStringLiteral("90")});
        EXPECT_EQ(Column(window, kMeasure), QStringList{QStringLiteral("5(3+2)")});
        EXPECT_EQ(Column(window, kSubdiv), QStringList{QStringLiteral("3")});
        EXPECT_EQ(Column(window, kPractice), QStringList{QString()}) << "a preset without practice";
        EXPECT_EQ(Column(window, kId), QStringList{QString::fromStdU16String(waltz)});
        EXPECT_TRUE(window.List()->isColumnHidden(kId));
    });
}

TEST_F(PresetList, IndexesOutsideTheTablesShowAsStoredInBrackets) {
    // A file edited by hand.
    RecordFile record;
    // Written through RecordFile directly, so the rules applied by SavePreset do not come into
    // play.
    record.Create(PresetFolder());
    record.SetText(u"Name", u"Odd");
    record.SetInt(u"MeasureIndex", 99);
    record.SetInt(u"Tempo", 120);
    record.SetInt(u"Subdiv", -3);
    record.Close();
    // This record has no tempo at all, and the list shows 100 for it. Its indexes 12 and 8 already
    // fall outside the tables.
    RecordFile edge;
    edge.Create(PresetFolder());
    edge.SetText(u"Name", u"Edge");
    edge.SetInt(u"MeasureIndex", 12);
    edge.SetInt(u"Subdiv", 8);
    edge.Close();
    PresetListWindow window;
    Run(window, [&] {
        // "Edge" was stored second but comes first, since a new list sorts by name.
        EXPECT_EQ(Column(window, kName), (QStringList{QStringLiteral("Edge"), QStringLiteral("Odd")}));
        EXPECT_EQ(Column(window, kMeasure), (QStringList{QStringLiteral("[12]"), QStringLiteral("[99]")}));
        EXPECT_EQ(Column(window, kSubdiv), (QStringList{QStringLiteral("[8]"), QStringLiteral("[-3]")}));
        EXPECT_EQ(Column(window, kTempo), (QStringList{QStringLiteral("100"), QStringLiteral("120")}));
    });
}

// Delete needs at least one selected row; Edit and Select need exactly one.
struct SelectionCase {
    std::initializer_list<int> rows;
    bool deleteEnabled;
    bool singleEnabled;  // Edit and Select
};

TEST_F(PresetList, CommandStatesFollowTheSelectionInMenuAndToolbar) {
    AddPreset(u"A", 100);
    AddPreset(u"B", 110);
    const SelectionCase cases[] = {
        {{}, false, false},
        {{1}, true, true},
        {{0, 1}, true, false},
    };
    PresetListWindow window;
    Run(window, [&] {
        for (const SelectionCase& c : cases) {
            // No events are processed between this and the checks, so the window has to update its
            // commands during the selection change itself.
            SelectRows(window, c.rows);
            SCOPED_TRACE(testing::Message() << c.rows.size() << " rows selected");
            const auto remove = StateOf(window, kDelete);
            const auto edit = StateOf(window, kEdit);
            const auto select = StateOf(window, kSelect);
            EXPECT_EQ(remove.inMenu, c.deleteEnabled);
            EXPECT_EQ(remove.onToolbar, c.deleteEnabled);
            EXPECT_EQ(edit.inMenu, c.singleEnabled);
            EXPECT_EQ(edit.onToolbar, c.singleEnabled);
            EXPECT_EQ(select.inMenu, c.singleEnabled);
            EXPECT_EQ(select.onToolbar, c.singleEnabled);
        }
    });
}

// Each list names its own kind of record.
struct WordsCase {
    const char* menu;
    const char* select;
    const char* one;
};

TEST_F(PresetList, MenuAndToolbarNameTheirRecordsAndKeys) {
    PresetListWindow presets;
    SoundSchemeListWindow schemes;
    const std::pair<RecordListWindow*, WordsCase> cases[] = {
        {&presets, {"&Preset", "&Select Preset", "preset"}},
        {&schemes, {"&Scheme", "&Select Scheme", "scheme"}},
    };
    for (const auto& [window, words] : cases) {
        Run(*window, [&] {
            SCOPED_TRACE(words.one);
            QStringList items;
            QAction* records = window->GetMenu()->actions().first();
            EXPECT_EQ(records->text(), QString::fromUtf8(words.menu));
            // A separator has an empty text and shows up as the empty string in the expected list.
            // What follows the tab in an item's text is the key shown beside it.
            for (QAction* item : records->menu()->actions()) items << item->text();
            EXPECT_EQ(items, (QStringList{QString::fromUtf8(words.select) + QStringLiteral("\tEnter"),
                                          QStringLiteral("&Delete\tDelete"),
                                          QStringLiteral("&Edit...\tAlt+Enter"), QString(),
                                          QStringLiteral("Close")}));
            QStringList tips;
            for (const int command : {kSelect, kDelete, kEdit}) {
                tips << window->Toolbar()->ButtonFor(command)->toolTip();
            }
            const QString one = QString::fromUtf8(words.one);
            EXPECT_EQ(tips, (QStringList{QStringLiteral("Select this %1 (Enter)").arg(one),
                                         QStringLiteral("Delete selected %1(s) (Delete)").arg(one),
                                         QStringLiteral("Edit selected %1 (Alt+Enter)").arg(one)}));
        });
    }
}

TEST_F(PresetList, TheContextMenuOpensOnlyWithASelection) {
    AddPreset(u"A", 100);
    AddPreset(u"B", 110);
    PresetListWindow window;
    Run(window, [&] {
        // With nothing selected, neither the command nor the menu key may open a menu.
        window.SendCommand(kContextMenu);
        QTest::keyClick(window.List(), Qt::Key_Menu);
        EXPECT_EQ(window.ContextMenu(), nullptr);

        SelectRows(window, {0, 1});
        QTest::keyClick(window.List(), Qt::Key_Menu);
        // The menu is open although keyClick has returned: it is shown without a blocking loop, so
        // the body can inspect it and must close it again.
        QMenu* menu = window.ContextMenu();
        ASSERT_NE(menu, nullptr);
        QStringList items;
        std::vector<bool> enabled;
        for (QAction* item : menu->actions()) {
            items << item->text();
            enabled.push_back(item->isEnabled());
        }
        EXPECT_EQ(items, (QStringList{QStringLiteral("Select\tEnter"), QStringLiteral("Delete this\tDelete"),
                                      QStringLiteral("Edit this\tAlt+Enter")}));
        // Two rows are selected, so only Delete can act on them.
        EXPECT_EQ(enabled, (std::vector<bool>{false, true, false}));
        menu->close();
    });
}

struct DeleteCase {
    bool answer;
    std::set<std::string> filesLeft;
};

TEST_F(PresetList, DeletingTwoRowsAsksOnceAndDeletesBothOrNone) {
    const DeleteCase cases[] = {
        {true, {"2.dat"}},
        {false, {"1.dat", "2.dat", "3.dat"}},
    };
    for (const DeleteCase& c : cases) {
        SCOPED_TRACE(c.answer ? "Delete" : "Cancel");
        // Both cases share the fixture's folders. Emptying the preset folder makes the record
        // names start at 1 again, which the expected file names rely on.
        std::filesystem::remove_all(PresetFolder());
        AddPreset(u"Apple", 100);   // 1
        AddPreset(u"Banana", 100);  // 2
        AddPreset(u"Cherry", 100);  // 3
        questionsAsked = 0;
        deleteAnswer = c.answer;
        PresetListWindow window;
        Run(window, [&] {
            // Rows follow the name order, so 0 and 2 are Apple and Cherry, stored as 1.dat and
            // 3.dat; only 2.dat remains after a yes.
            SelectRows(window, {0, 2});
            window.SendCommand(kDelete);
            // Checked while the window is open: the rows must already match the files, without
            // reopening the list.
            EXPECT_EQ(window.List()->RowCount(), static_cast<int>(c.filesLeft.size()));
        });
        EXPECT_EQ(questionsAsked, 1);
        EXPECT_EQ(FilesIn(PresetFolder()), c.filesLeft);
    }
}

TEST_F(PresetList, DeletingWithoutASelectionAsksNothing) {
    AddPreset(u"Apple", 100);
    PresetListWindow window;
    Run(window, [&] { window.SendCommand(kDelete); });
    EXPECT_EQ(questionsAsked, 0);
    EXPECT_EQ(FilesIn(PresetFolder()), std::set<std::string>{"1.dat"});
}

// As text, "100" and "280" would come before "90"; without folding, "Banana" would come before
// "apple".
TEST_F(PresetList, TempoSortsAsNumbersAndNameWithAToZFolded) {
    AddPreset(u"Banana", 100);
    AddPreset(u"apple", 90);
    AddPreset(u"cherry", 280);
    PresetListWindow window;
    Run(window, [&] {
        EXPECT_EQ(Column(window, kName), (QStringList{QStringLiteral("apple"), QStringLiteral("Banana"),
                                                      QStringLiteral("cherry")}));
        // Emits the header's signal directly, so no click position has to be worked out. Another
        // column keeps the current direction, here ascending.
        window.List()->header()->sectionClicked(kTempo);
        EXPECT_EQ(Column(window, kTempo), (QStringList{QStringLiteral("90"), QStringLiteral("100"),
                                                       QStringLiteral("280")}));
    });
}

// The first click reverses the names. The second moves to the tempo and stays descending, hence
// 120, 100, 90 instead of starting over at 90.
TEST_F(PresetList, AClickOnTheSortColumnTurnsItAndAnotherColumnKeepsTheDirection) {
    AddPreset(u"apple", 120);
    AddPreset(u"Banana", 90);
    AddPreset(u"Cherry", 100);
    PresetListWindow window;
    Run(window, [&] {
        QHeaderView* header = window.List()->header();
        EXPECT_EQ(window.List()->SortArrowColumn(), kName);
        EXPECT_TRUE(window.List()->SortArrowUp());
        header->sectionClicked(kName);
        EXPECT_EQ(Column(window, kName), (QStringList{QStringLiteral("Cherry"), QStringLiteral("Banana"),
                                                      QStringLiteral("apple")}));
        EXPECT_EQ(window.List()->SortArrowColumn(), kName);
        EXPECT_FALSE(window.List()->SortArrowUp());
        header->sectionClicked(kTempo);
        EXPECT_EQ(Column(window, kTempo), (QStringList{QStringLiteral("120"), QStringLiteral("100"),
                                                       QStringLiteral("90")}));
        EXPECT_EQ(window.List()->SortArrowColumn(), kTempo);
        EXPECT_FALSE(window.List()->SortArrowUp());
    });
}

TEST_F(PresetList, SortingKeepsTheSelectedPresetSelected) {
    AddPreset(u"apple", 120);
    AddPreset(u"Banana", 90);
    PresetListWindow window;
    Run(window, [&] {
        // Sorting by tempo puts Banana (90) above apple (120), so the selection has to move from
        // row 0 to row 1 along with its preset.
        SelectRows(window, {0});  // apple
        window.List()->header()->sectionClicked(kTempo);
        ASSERT_EQ(window.List()->SelectedRows(), std::vector<int>{1});
        EXPECT_EQ(window.List()->Text(1, kName), QStringLiteral("apple"));
    });
}

TEST_F(PresetList, TheSortStateSurvivesClosingAndReopening) {
    AddPreset(u"apple", 120);
    AddPreset(u"Banana", 90);
    {
        // The inner scope destroys the window before the settings are read. The first click
        // selects the tempo column ascending, the second turns it to descending.
        PresetListWindow window;
        Run(window, [&] {
            window.List()->header()->sectionClicked(kTempo);
            window.List()->header()->sectionClicked(kTempo);
        });
    }
    // The fallbacks -1 and true differ from the expected values, so a setting that was not written
    // fails the test.
    EXPECT_EQ(ReadSettingInt(u"Settings", u"PresetListWindow", -1), kTempo);
    EXPECT_FALSE(ReadSettingBool(u"Settings", u"PresetListWindowAscend", true));
    PresetListWindow again;
    Run(again, [&] {
        EXPECT_EQ(again.SortState().column, kTempo);
        EXPECT_FALSE(again.SortState().ascending);
        EXPECT_EQ(Column(again, kTempo), (QStringList{QStringLiteral("120"), QStringLiteral("90")}));
        EXPECT_FALSE(again.List()->SortArrowUp());
    });
}

// The separator is taken from the locale given to the constructor, so the windows need not run.
TEST_F(PresetList, NumbersAreReadWithTheLocalesDecimalSeparator) {
    PresetListWindow german(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(german.SortState().decimalSeparator, QStringLiteral(","));
    PresetListWindow english(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(english.SortState().decimalSeparator, QStringLiteral("."));
}

TEST_F(PresetList, AStoredSortColumnTheListDoesNotHaveSortsByName) {
    // The last column is 5, so 7 names none; the list must fall back to the name.
    WriteSettingInt(u"Settings", u"PresetListWindow", 7);
    PresetListWindow window;
    Run(window, [&] { EXPECT_EQ(window.SortState().column, kName); });
}

TEST_F(PresetList, SelectHandsBackTheRecordNameAndCloses) {
    AddPreset(u"Apple", 100);
    const std::u16string banana = AddPreset(u"Banana", 100);
    PresetListWindow window;
    bool openAfterSelect = false;
    Run(window, [&] {
        // Once the body returns, Run finds the window still open and sends it Cancel before the
        // posted close arrives. The choice made here has to survive that.
        SelectRows(window, {1});
        window.SendCommand(kSelect);
        openAfterSelect = window.Window() != nullptr;  // the close is posted
    });
    EXPECT_TRUE(openAfterSelect);
    EXPECT_EQ(window.ChosenRecordName(), banana);
    EXPECT_EQ(window.Window(), nullptr);
}

TEST_F(PresetList, ADoubleClickOnARowPicksIt) {
    AddPreset(u"Apple", 100);
    const std::u16string banana = AddPreset(u"Banana", 100);
    PresetListWindow window;
    Run(window, [&] {
        RecordListView* list = window.List();
        // The rectangle is in viewport coordinates, which is why the mouse events below go to the
        // viewport and not to the list.
        const QRect row = list->visualItemRect(list->topLevelItem(1));
        // As a mouse does it: a click, then the second press comes as a double click.
        QWidget* viewport = list->viewport();
        const QPoint at = row.center();
        QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
        QMouseEvent second(QEvent::MouseButtonDblClick, at, viewport->mapToGlobal(at), Qt::LeftButton,
                           Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &second);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
    });
    EXPECT_EQ(window.ChosenRecordName(), banana);
}

TEST_F(PresetList, KeysWorkWhereverTheFocusIsAndRepeatsAreIgnored) {
    const std::u16string apple = AddPreset(u"Apple", 100);
    // The delete question is answered with no, so the row is still there and selected for the
    // Return key at the end.
    deleteAnswer = false;
    PresetListWindow window;
    Run(window, [&] {
        SelectRows(window, {0});
        RecordListView* list = window.List();
        QTest::keyClick(list, Qt::Key_Delete);
        EXPECT_EQ(questionsAsked, 1);
        // The last argument marks the press as an auto-repeat, as sent while a key is held down.
        // It must not ask the question again.
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QString(), true);
        QCoreApplication::sendEvent(list, &repeat);
        EXPECT_EQ(questionsAsked, 1);
        // Sent to the toolbar, not the list: the key has to pick the selected row all the same.
        QTest::keyClick(window.Toolbar(), Qt::Key_Return);
    });
    EXPECT_EQ(window.ChosenRecordName(), apple);
}

TEST_F(PresetList, TheFirstArrowKeySelectsTheFocusedRow) {
    AddPreset(u"Apple", 100);
    AddPreset(u"Banana", 100);
    PresetListWindow window;
    Run(window, [&] {
        RecordListView* list = window.List();
        // NoUpdate makes row 0 current without selecting it, as in a list that has just received
        // the focus. The first Down then selects that row, and only the second one moves on.
        list->setCurrentItem(list->topLevelItem(0), 0, QItemSelectionModel::NoUpdate);
        QTest::keyClick(list, Qt::Key_Down);
        EXPECT_EQ(list->SelectedRows(), std::vector<int>{0});
        QTest::keyClick(list, Qt::Key_Down);
        EXPECT_EQ(list->SelectedRows(), std::vector<int>{1});
    });
}

TEST_F(PresetList, EscClosesWithoutAChoice) {
    AddPreset(u"Apple", 100);
    PresetListWindow window;
    bool closed = false;
    Run(window, [&] {
        SelectRows(window, {0});
        QTest::keyClick(window.List(), Qt::Key_Escape);
        // Read right after the key: Esc closes the window at once, while Select posts its close.
        closed = window.Window() == nullptr;
    });
    EXPECT_TRUE(closed);
    EXPECT_TRUE(window.ChosenRecordName().empty());
}

TEST_F(PresetList, TheListFillsTheWindowAndNameTakesTheSpareWidth) {
    PresetListWindow window;
    Run(window, [&] {
        for (const QSize size : {QSize(700, 500), QSize(900, 420)}) {
            window.Window()->resize(size);
            RecordListView* list = window.List();
            EXPECT_EQ(list->geometry(), window.ContentRect());
            // Name, Tempo, Measure and Subdiv start at 14 characters and Practice at 10. With c =
            // 6 and a viewport of 700 that is 336 + 60 = 396 pixels, leaving 304 to share. Split
            // 14 to 10 and rounded down, the shares are 177 and 126; less a pixel each, Name gets
            // 260 and Practice 185. Their sum of 445 is within one of the expected 446.
            const int c = window.Units().X(4);
            // Name and Practice share what the three fixed columns leave, less a pixel each.
            const int spare = list->viewport()->width() - 4 * 14 * c - 10 * c;
            const std::vector<int> widths = list->ColumnWidths();
            ASSERT_EQ(widths.size(), 6u);
            EXPECT_EQ(std::vector<int>(widths.begin() + 1, widths.begin() + 4), (std::vector<int>{14 * c, 14 * c, 14 * c}));
            EXPECT_GT(widths[0], 14 * c);
            EXPECT_GT(widths[4], 10 * c);
            // Each share is rounded down: together they may come a pixel short.
            EXPECT_NEAR(widths[0] + widths[4], 14 * c + 10 * c + spare - 2, 1);
            EXPECT_EQ(widths[5], 0);
        }
    });
}

TEST_F(PresetList, OpensAtItsDefaultSizeUnderItsOwnSubkey) {
    PresetListWindow window;
    QSize opened;
    Run(window, [&] {
        opened = window.Window()->size();
        // Resized before closing, so the width read back below can only be the size at closing,
        // not the default size.
        window.Window()->resize(opened + QSize(40, 30));
    });
    EXPECT_EQ(opened, window.Units().Size(280, 240));
    EXPECT_EQ(ReadSettingInt(u"PresetList", u"Width", 0), opened.width() + 40);
}

TEST_F(PresetList, AfterEditingTheRowAtTheSameIndexIsSelectedAgain) {
    AddPreset(u"Apple", 100);
    const std::u16string banana = AddPreset(u"Banana", 140, 5, 2);
    AddPreset(u"Cherry", 100);
    QString shownName, shownTempo;
    int shownMeasure = -1;
    PresetListWindow window;
    Run(window, [&] {
        SelectRows(window, {1});
        // Armed first, because the Alt+Enter below returns only when the editor has closed; the
        // rows can therefore be checked straight after it.
        WhenEditorRuns<PresetDialog>([&](PresetDialog& dialog) {
            shownName = dialog.NameEdit()->text();
            shownTempo = dialog.TempoEdit()->text();
            shownMeasure = dialog.MeasureList()->currentIndex();
            dialog.NameEdit()->setText(QStringLiteral("Zebra"));
            dialog.SendCommand(kIdOk);
        });
        QTest::keyClick(window.List(), Qt::Key_Return, Qt::AltModifier);
        EXPECT_EQ(Column(window, kName), (QStringList{QStringLiteral("Apple"), QStringLiteral("Cherry"),
                                                      QStringLiteral("Zebra")}));
        // Renamed to Zebra, the edited preset sorts last. The selection stays with index 1 and not
        // with the record, so Cherry is now selected.
        EXPECT_EQ(window.List()->SelectedRows(), std::vector<int>{1});
        // The current row has to follow too, as the arrow keys continue from it.
        EXPECT_EQ(window.List()->currentItem(), window.List()->topLevelItem(1));
    });
    EXPECT_EQ(shownName, QStringLiteral("Banana"));
    EXPECT_EQ(shownTempo, QStringLiteral("140"));
    EXPECT_EQ(shownMeasure, 5);
    // Editing is not choosing: the caller must not receive a record from it.
    EXPECT_TRUE(window.ChosenRecordName().empty());
    RecordFile stored;
    // Opened under the name the record had before the edit, which shows that renaming a preset
    // does not give it another file.
    ASSERT_TRUE(stored.Open(PresetFolder(), banana));
    EXPECT_EQ(stored.GetText(u"Name"), u"Zebra");
}

struct QuestionCase {
    const char* answer;
    bool deletes;
};

// AskToDelete is static, so the real message box can be tested without a list window or the
// fixture, whose own answer would take its place.
TEST(DeleteQuestion, AsksWithDeleteAsTheDefaultAndOnlyDeleteSaysYes) {
    const QuestionCase cases[] = {{"Delete", true}, {"Cancel", false}};
    for (const QuestionCase& c : cases) {
        test::QuestionSeen seen;
        test::AnswerQuestion(QString::fromLatin1(c.answer), seen);
        // Blocks until the armed helper clicks the button with the given text; the words passed in
        // supply the title and the question.
        EXPECT_EQ(RecordListWindow::AskToDelete(nullptr, PresetWords()), c.deletes) << c.answer;
        EXPECT_EQ(seen.title, QStringLiteral("Delete Presets"));
        EXPECT_EQ(seen.text, QStringLiteral("Are you sure you want to delete the selected preset(s)?"));
        EXPECT_EQ(seen.defaultButton, QStringLiteral("Delete"));
        EXPECT_EQ(seen.buttons, (QStringList{QStringLiteral("Delete"), QStringLiteral("Cancel")}));
    }
}

TEST(DeleteQuestion, TheSchemeListAsksAboutSchemes) {
    test::QuestionSeen seen;
    test::AnswerQuestion(QStringLiteral("Cancel"), seen);
    EXPECT_FALSE(RecordListWindow::AskToDelete(nullptr, SchemeWords()));
    EXPECT_EQ(seen.title, QStringLiteral("Delete Sound Schemes"));
    EXPECT_EQ(seen.text, QStringLiteral("Are you sure you want to delete the selected scheme(s)?"));
}

using SchemeList = ListWindowFixture;

TEST_F(SchemeList, BothListsOpenTheListsHelpPage) {
    test::UrlRecorder pages;
    PresetListWindow presets;
    // One list is asked by command and the other by key, and both have to lead to the same page.
    Run(presets, [&] { presets.SendCommand(kIdHelp); });
    SoundSchemeListWindow schemes;
    Run(schemes, [&] { QTest::keyClick(schemes.List(), Qt::Key_F1); });
    ASSERT_EQ(pages.urls.size(), 2u);
    for (const QUrl& url : pages.urls) EXPECT_EQ(url.fileName(), QStringLiteral("presetlist.html"));
}

TEST_F(SchemeList, EditOpensTheSchemeDialogOnTheStoredName) {
    SaveSoundScheme(u"", u"Wood", {});
    QString shownName;
    SoundSchemeListWindow window;
    Run(window, [&] {
        SelectRows(window, {0});
        // The dialog is cancelled, so the record must stay as it was and its row selected.
        WhenEditorRuns<SoundSchemeDialog>([&](SoundSchemeDialog& dialog) {
            shownName = dialog.NameEdit()->text();
            dialog.SendCommand(kIdCancel);
        });
        window.SendCommand(kEdit);
        EXPECT_EQ(window.List()->SelectedRows(), std::vector<int>{0});
    });
    EXPECT_EQ(shownName, QStringLiteral("Wood"));
    EXPECT_EQ(FilesIn(SoundSchemeFolder()), std::set<std::string>{"1.dat"});
}

TEST_F(SchemeList, ShowsTheSchemeNamesAndKeepsItsSortStateUnderNamesWithAColon) {
    SaveSoundScheme(u"", u"Wood", {});
    SaveSoundScheme(u"", u"brass", {});
    {
        SoundSchemeListWindow window;
        Run(window, [&] {
            EXPECT_EQ(window.Window()->windowTitle(), QStringLiteral("Sound Scheme"));
            EXPECT_EQ(Column(window, 0), (QStringList{QStringLiteral("brass"), QStringLiteral("Wood")}));
            // Column 1 holds the record names: "brass" was stored second, as 2, but is listed
            // first because case is folded.
            EXPECT_EQ(Column(window, 1), (QStringList{QStringLiteral("2"), QStringLiteral("1")}));
            // The list already sorts by this column, so one click reverses it, and descending is
            // what gets stored.
            window.List()->header()->sectionClicked(0);
            EXPECT_EQ(Column(window, 0), (QStringList{QStringLiteral("Wood"), QStringLiteral("brass")}));
        });
    }
    // The colon belongs to the setting names, unlike those of the preset list. Under any other
    // spelling a stored sort state would no longer be found.
    EXPECT_EQ(ReadSettingInt(u"Settings", u"SoundSchemeListWindow:", -1), 0);
    EXPECT_FALSE(ReadSettingBool(u"Settings", u"SoundSchemeListWindow:Ascend", true));
    EXPECT_TRUE(SettingValueExists(u"SoundSchemeList", u"Width"));
}

}  // namespace
}  // namespace tactivo
