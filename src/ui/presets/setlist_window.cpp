/*
 * Lets the user edit setlists in two panes, the setlists on the left and the entries of the
 * selected one on the right. The panes only show what is stored: an action reads the selected
 * setlist from its record again, changes a copy of its entries, saves that and refills both panes.
 * Menu, toolbar, keys and double click all arrive as command ids in OnCommand. What the user must
 * be asked goes through the functions in questions_, where no value means cancelled. Play leaves
 * the setlist's name and the entry's index in chosen_ and closes the window.
 */
#include "ui/presets/setlist_window.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>

#include "base/text_encoding.h"
#include "engine/tempo_map.h"
#include "presets/preset_record.h"
#include "presets/record_names.h"
#include "presets/setlist_rules.h"
#include "settings/record_file.h"
#include "ui/framework/command_bridge.h"
#include "ui/framework/help_topic.h"
#include "ui/framework/qt_text.h"
#include "ui/framework/virtual_keys.h"
#include "ui/presets/list_window_icons.h"
#include "ui/presets/record_list_view.h"
#include "ui/framework/core_texts.h"

namespace tactivo {
namespace {

using namespace setlistwindow;

// Four horizontal dialog units make one average character, the unit in which the column widths are
// counted.
constexpr int kCharDialogUnits = 4;
constexpr int kNameColumn = 0;
// Must stay the position of the hidden "ID" column in SetlistColumns and in the rows
// RefreshSetlists appends, because Selected opens the record by this column's text.
constexpr int kRecordColumn = 2;

// Only the name column stretches, so it takes the spare width, while "Entries" keeps its 6 + 2
// characters.
std::vector<ColumnSpec> SetlistColumns() {
    return {
        {Tr("SetlistWindow", "Setlist"), 12, Qt::AlignLeft, true},
        {Tr("SetlistWindow", "Entries"), 6, Qt::AlignLeft, false},
        {Tr("SetlistWindow", "ID"), 0, Qt::AlignLeft, false},
    };
}

// "%1" is the entry's name, the advance and a missing mark follow it.
QString EntryLineFormat(const SetlistEntry& entry, bool missing) {
    // Each combination is a whole text, so a translation can order its words freely. The bar count
    // is filled in here and %1 is left for the caller: 8 bars give "%1 · next after 8 bars".
    switch (entry.advance) {
        case SetlistEntry::Advance::kKey:
            return missing ? Tr("SetlistWindow", "%1 (missing)") : QStringLiteral("%1");
        case SetlistEntry::Advance::kBars:
            return missing ? Tr("SetlistWindow", "%1 · next after %n bars (missing)", nullptr, entry.advanceBars)
                           : Tr("SetlistWindow", "%1 · next after %n bars", nullptr, entry.advanceBars);
        case SetlistEntry::Advance::kEnd:
            return missing ? Tr("SetlistWindow", "%1 · next at its end (missing)")
                           : Tr("SetlistWindow", "%1 · next at its end");
    }
    // Reached for a value that no case handles, such as one cast from a bad number; the entry then
    // shows its plain name.
    return QStringLiteral("%1");
}

// Esc closes; a first key-down that the table knows becomes its command.
class SetlistKeys : public LKeyHandler {
public:
    // Keeps references only, so the window and the table must outlive the handler.
    SetlistKeys(LDialog& window, const AcceleratorTable& table) : window_(window), table_(table) {}
    bool OnKeyDown(KeyCode key) override {
        // The table is asked first, so a command bound to Esc there would take precedence over
        // closing.
        if (const auto command = table_.Lookup(key)) {
            window_.SendCommand(*command);
            return true;
        }
        if (key != vk::kEscape) return false;
        window_.SendCommand(kIdCancel);
        return true;
    }

private:
    LDialog& window_;
    const AcceleratorTable& table_;
};

}  // namespace

// The questions as real, blocking dialogs. Those that return an optional give no value on Cancel,
// and their callers then leave the setlist as it is.
SetlistWindow::Questions SetlistWindow::AskingQuestions() {
    Questions q;
    q.name = [](QWidget* parent, const QString& title, const QString& text) -> std::optional<QString> {
        bool ok = false;
        const QString name =
            QInputDialog::getText(parent, title, Tr("SetlistWindow", "Name:"), QLineEdit::Normal, text, &ok);
        // OK on an empty field gives an empty string, which is not the same as Cancel: it goes on
        // to be saved, and a refusal is reported there.
        return ok ? std::optional(name) : std::nullopt;
    };
    q.preset = [](QWidget* parent, const QStringList& presets) -> std::optional<QString> {
        bool ok = false;
        // The list is not editable, so the answer is one of the given presets; the first is
        // preselected.
        const QString name = QInputDialog::getItem(parent, Tr("SetlistWindow", "Add Preset"),
                                                   Tr("SetlistWindow", "Preset:"), presets, 0, false, &ok);
        return ok ? std::optional(name) : std::nullopt;
    };
    q.mapFile = [](QWidget* parent) -> std::optional<QString> {
        const QString file = QFileDialog::getOpenFileName(
            parent, Tr("SetlistWindow", "Add Tempo Map"), {},
            Tr("SetlistWindow", "Tempo maps (*.map *.txt);;All files (*)"));
        // The file dialog has no separate flag for Cancel; an empty path is its sign.
        return file.isEmpty() ? std::nullopt : std::optional(file);
    };
    // Answers with the rule as text, in the form SetAdvance puts after "@": empty to wait for the
    // key, "end" for the end of the map, or the number of bars, such as "8".
    q.advance = [](QWidget* parent, const SetlistEntry& entry) -> std::optional<QString> {
        QStringList choices{Tr("SetlistWindow", "Wait for the key"), Tr("SetlistWindow", "After a number of bars")};
        // Must stay the third choice, since the preselection and the comparison below count on
        // index 2.
        if (entry.kind == SetlistEntry::Kind::kMap) choices << Tr("SetlistWindow", "At the end of the map");
        bool ok = false;
        const QString choice = QInputDialog::getItem(parent, Tr("SetlistWindow", "Go On"),
                                                     Tr("SetlistWindow", "Go on to the next entry:"), choices,
                                                     static_cast<int>(entry.advance == SetlistEntry::Advance::kEnd ? 2
                                                                      : entry.advance == SetlistEntry::Advance::kBars ? 1 : 0),
                                                     false, &ok);
        if (!ok) return std::nullopt;
        // The dialog returns the chosen text, not its index, so it is compared with the same
        // translated strings. What matches neither test here is the choice of a number of bars.
        if (choice == choices[0]) return QString();
        // A preset has only two choices; the size test keeps index 2 from being read past the end
        // of the list.
        if (choices.size() > 2 && choice == choices[2]) return QStringLiteral("end");
        // Starts from the entry's own count, or from 8 when it has none. Cancel here drops the
        // whole question, including the choice already made in the first box.
        const int bars = QInputDialog::getInt(parent, Tr("SetlistWindow", "Go On"), Tr("SetlistWindow", "After bars:"),
                                              entry.advanceBars > 0 ? entry.advanceBars : 8, 1, kMaxAdvanceBars, 1, &ok);
        return ok ? std::optional(QString::number(bars)) : std::nullopt;
    };
    q.confirmDelete = [](QWidget* parent, const QString& setlist) {
        QMessageBox box(QMessageBox::Information, Tr("SetlistWindow", "Delete Setlist"),
                        Tr("SetlistWindow", "Are you sure you want to delete the setlist \"%1\"?").arg(setlist),
                        QMessageBox::NoButton, parent);
        QPushButton* remove = box.addButton(Tr("SetlistWindow", "Delete"), QMessageBox::AcceptRole);
        box.addButton(Tr("SetlistWindow", "Cancel"), QMessageBox::RejectRole);
        // Enter therefore confirms the deletion, while Esc counts as Cancel, the only button with
        // the reject role.
        box.setDefaultButton(remove);
        box.exec();
        return box.clickedButton() == remove;
    };
    q.report = [](QWidget* parent, const QString& message) {
        QMessageBox::warning(parent, Tr("SetlistWindow", "Setlists"), message);
    };
    return q;
}

// Delete acts on the entry, not on the setlist, which has no key of its own for deletion.
SetlistWindow::SetlistWindow()
    : accelerators_{{vk::kReturn, kPlay},
                    {vk::kInsert, kAddPreset},
                    {kKeyCtrl | vk::kUp, kMoveUp},
                    {kKeyCtrl | vk::kDown, kMoveDown},
                    {vk::kDelete, kRemoveEntry},
                    {kKeyCtrl | vk::Letter('n'), kNew}},
      keyHandler_(*this, accelerators_),
      questions_(AskingQuestions()) {
    SetKeyHandler(&keyHandler_);
}

// Done here and not left to the base destructor, because by then virtual calls would no longer
// reach this class's overrides.
SetlistWindow::~SetlistWindow() { DestroyWindow(); }

RecordListView* SetlistWindow::Setlists() const { return setlists_; }
QListWidget* SetlistWindow::Entries() const { return entries_; }

int SetlistWindow::Run(QWidget* owner) {
    return RunFrameWindow(QString::fromUtf16(kPlacementSubkey), *this, owner);
}

// Builds the commands first, then the panes and their connections, and fills the lists last, when
// both views exist.
void SetlistWindow::OnInitDialog() {
    StatusBar()->setSizeGripEnabled(true);
    SetAccelerators(&accelerators_);
    BuildMenuBar({
        Submenu(Tr("SetlistWindow", "&Setlist")),
        MenuItem(kPlay, Tr("SetlistWindow", "&Play from Entry")),
        MenuItem(kNew, Tr("SetlistWindow", "&New Setlist...")),
        MenuItem(kRename, Tr("SetlistWindow", "&Rename...")),
        MenuItem(kDelete, Tr("SetlistWindow", "&Delete Setlist")),
        MenuSeparator(),
        SubmenuEnd(),
        Submenu(Tr("SetlistWindow", "&Entry")),
        MenuItem(kAddPreset, Tr("SetlistWindow", "Add &Preset...")),
        MenuItem(kAddMap, Tr("SetlistWindow", "Add &Tempo Map...")),
        MenuItem(kRemoveEntry, Tr("SetlistWindow", "&Remove")),
        MenuItem(kMoveUp, Tr("SetlistWindow", "Move &Up")),
        MenuItem(kMoveDown, Tr("SetlistWindow", "Move &Down")),
        MenuItem(kAdvance, Tr("SetlistWindow", "&Go On...")),
        SubmenuEnd(),
    });
    BuildToolbar({
        {kPlay, SelectRecordIcon(), Tr("SetlistWindow", "Play"), Tr("SetlistWindow", "Play the setlist from this entry")},
        {kNew, EditRecordIcon(), Tr("SetlistWindow", "New"), Tr("SetlistWindow", "Make a new setlist")},
        {kDelete, DeleteRecordIcon(), Tr("SetlistWindow", "Delete"), Tr("SetlistWindow", "Delete the selected setlist")},
    });
    Window()->setWindowTitle(Tr("SetlistWindow", "Setlists"));

    // The client area owns the splitter and the splitter owns both views, so nothing here is
    // deleted by hand. The order of construction puts the setlists on the left.
    splitter_ = new QSplitter(Qt::Horizontal, Client());
    // The view keeps a reference to sortState_, not a copy.
    setlists_ = new RecordListView(SetlistColumns(), sortState_, splitter_);
    SetControlId(*setlists_, kSetlists);
    // The view selects several rows by default, but Selected gives a setlist only when exactly one
    // row is selected.
    setlists_->setSelectionMode(QAbstractItemView::SingleSelection);
    setlists_->SetCharWidth(Units().X(kCharDialogUnits));
    entries_ = new QListWidget(splitter_);
    SetControlId(*entries_, kEntries);
    entries_->setDragDropMode(QAbstractItemView::InternalMove);
    entries_->setDefaultDropAction(Qt::MoveAction);
    entries_->setAccessibleName(Tr("SetlistWindow", "Entries"));
    // The setlists get no factor, so width gained by enlarging the window goes to the entries.
    splitter_->setStretchFactor(1, 2);

    // UpdateControls is called explicitly, since changing to a setlist without entries need not
    // report a new current row.
    QObject::connect(setlists_, &QTreeWidget::itemSelectionChanged, setlists_, [this] {
        ShowEntries(0);
        UpdateControls();
    });
    QObject::connect(entries_, &QListWidget::currentRowChanged, entries_, [this](int) { UpdateControls(); });
    QObject::connect(entries_, &QListWidget::itemDoubleClicked, entries_,
                     [this](QListWidgetItem*) { SendCommand(kPlay); });
    // By the time this signal comes the rows already stand in their new order; AfterDrop makes the
    // record follow.
    QObject::connect(entries_->model(), &QAbstractItemModel::rowsMoved, entries_, [this] { AfterDrop(); });
    RefreshSetlists({});
    setlists_->setFocus(Qt::OtherFocusReason);
    // Needed because OnLayout does nothing until splitter_ exists, so an earlier layout has not
    // placed it.
    OnLayout();
}

void SetlistWindow::OnHelp() { OpenHelpTopic(u"setlists"); }

void SetlistWindow::OnLayout() {
    if (splitter_) splitter_->setGeometry(ContentRect());
}

// Selected opens the record, so a setlist that has gone meanwhile also turns its commands off.
// With 3 entries, row 0 cannot move up and row 2 cannot move down, as 2 + 1 < 3 is false.
void SetlistWindow::UpdateControls() {
    const bool setlist = Selected().has_value();
    const int row = EntryRow();
    const int rows = entries_ ? entries_->count() : 0;
    EnableCommand(kRename, setlist);
    EnableCommand(kDelete, setlist);
    EnableCommand(kAddPreset, setlist);
    EnableCommand(kAddMap, setlist);
    EnableCommand(kRemoveEntry, row >= 0);
    EnableCommand(kAdvance, row >= 0);
    EnableCommand(kMoveUp, row > 0);
    EnableCommand(kMoveDown, row >= 0 && row + 1 < rows);
    EnableCommand(kPlay, row >= 0);
}

// Ids not listed go to the base class, among them kIdCancel, which Esc and Play use to close the
// window.
void SetlistWindow::OnCommand(int id, int code) {
    switch (id) {
        case kNew: NewSetlist(); break;
        case kRename: RenameSetlist(); break;
        case kDelete: DeleteSetlist(); break;
        case kAddPreset: AddPreset(); break;
        case kAddMap: AddMap(); break;
        case kRemoveEntry: RemoveEntry(); break;
        case kMoveUp: MoveEntry(-1); break;
        case kMoveDown: MoveEntry(+1); break;
        case kAdvance: SetAdvance(); break;
        case kPlay: Play(); break;
        default: LFrameWindow::OnCommand(id, code); break;
    }
}

// A map shows its file name without the folder: "/songs/waltz.map" becomes "Map: waltz.map". The
// name is put in last, so a "%1" within it is not replaced in turn.
QString SetlistWindow::EntryLine(const SetlistEntry& entry) {
    const QString name = entry.kind == SetlistEntry::Kind::kMap
                             ? Tr("SetlistWindow", "Map: %1").arg(QFileInfo(QtText(entry.target)).fileName())
                             : QtText(entry.target);
    return EntryLineFormat(entry, !SetlistEntryPresent(entry)).arg(name);
}

// Selects the setlist called selectName, or the first one when the name is empty or not found.
void SetlistWindow::RefreshSetlists(std::u16string_view selectName) {
    if (!setlists_) return;
    // Clearing and selecting would otherwise run the selection handler on a half-filled list.
    // ShowEntries is called once at the end in its place.
    const QSignalBlocker quiet(setlists_);
    setlists_->clear();
    int select = -1;
    for (const SetlistSummary& setlist : ListSetlists()) {
        // The row is not appended yet, so the present row count is the index it will get.
        if (!selectName.empty() && SameRecordName(setlist.name, selectName)) select = setlists_->RowCount();
        setlists_->AppendRow({QtText(setlist.name), QString::number(setlist.entries.size()),
                              QtText(setlist.recordName)});
    }
    if (select < 0 && setlists_->RowCount() > 0) select = 0;
    // With no setlists at all this is -1, which leaves nothing selected.
    setlists_->SelectOnly(select);
    ShowEntries(0);
}

// Reads the record at each call, so the result can be newer than the row on screen. Callers must
// expect no value even while a row is selected.
std::optional<SetlistSummary> SetlistWindow::Selected() const {
    if (!setlists_) return std::nullopt;
    const std::vector<int> rows = setlists_->SelectedRows();
    if (rows.size() != 1) return std::nullopt;
    RecordFile record;
    if (!record.Open(SetlistFolder(), setlists_->Text(rows.front(), kRecordColumn).toStdU16String())) {
        return std::nullopt;  // gone meanwhile
    }
    return SetlistSummary{record.Name(), record.GetText(kRecordNameKey), ReadSetlistEntries(record)};
}

// An empty result means either an empty setlist or none at all; a caller that must tell them apart
// asks Selected.
std::vector<SetlistEntry> SetlistWindow::SelectedEntries() const {
    const std::optional<SetlistSummary> setlist = Selected();
    return setlist ? setlist->entries : std::vector<SetlistEntry>{};
}

int SetlistWindow::EntryRow() const {
    if (!entries_ || entries_->count() == 0) return -1;
    const int row = entries_->currentRow();
    return row >= 0 && row < entries_->count() ? row : -1;
}

void SetlistWindow::ShowEntries(int selectRow) {
    if (!entries_) return;
    const QSignalBlocker quiet(entries_->model());
    entries_->clear();
    std::size_t index = 0;
    for (const SetlistEntry& entry : SelectedEntries()) {
        auto* item = new QListWidgetItem(QStringLiteral("%1. ").arg(index + 1) + EntryLine(entry), entries_);
        // Keeps the entry's position in the stored order, counted from 0 while the line counts
        // from 1. A dragged row carries it along, and AfterDrop rebuilds the order from it.
        item->setData(Qt::UserRole, static_cast<int>(index++));
    }
    // After the last of 3 entries is removed, row 2 is asked for and clamped to row 1. An empty
    // list is left out because clamp needs an upper bound not below the lower one.
    if (entries_->count() > 0) entries_->setCurrentRow(std::clamp(selectRow, 0, entries_->count() - 1));
}

// Writes entries as the whole content of the selected setlist, then selects selectRow. After a
// failure the panes are refilled as well, so they show what is stored and not the change that was
// not saved.
void SetlistWindow::StoreEntries(std::vector<SetlistEntry> entries, int selectRow) {
    const std::optional<SetlistSummary> setlist = Selected();
    if (!setlist) return;
    // The same name as old and new keeps the setlist's name and replaces its entries.
    const SaveResult saved = SaveSetlist(setlist->name, setlist->name, entries);
    if (saved.refusal) {
        questions_.report(Window(), CoreShown(saved.refusal->message));
    } else if (saved.recordName.empty()) {
        questions_.report(Window(), Tr("SetlistWindow", "The setlist could not be written."));
    }
    // This also selects the first entry, so ShowEntries has to run after it to select the wanted
    // row.
    RefreshSetlists(setlist->name);
    ShowEntries(selectRow);
}

// Turns the order on screen into an order of entries. With A, B, C stored and C dragged to the
// top, the rows carry 2, 0, 1 and C, A, B is saved.
void SetlistWindow::AfterDrop() {
    if (!entries_) return;
    const std::vector<SetlistEntry> stored = SelectedEntries();
    std::vector<SetlistEntry> ordered;
    int current = entries_->currentRow();
    for (int row = 0; row < entries_->count(); ++row) {
        const int index = entries_->item(row)->data(Qt::UserRole).toInt();
        if (index < 0 || static_cast<std::size_t>(index) >= stored.size()) return;  // changed meanwhile
        ordered.push_back(stored[static_cast<std::size_t>(index)]);
    }
    // If the record has gained entries meanwhile, saving the shorter list would lose them.
    if (ordered.size() != stored.size()) return;
    StoreEntries(std::move(ordered), current);
}

void SetlistWindow::NewSetlist() {
    const std::optional<QString> name = questions_.name(Window(), Tr("SetlistWindow", "New Setlist"), QString());
    if (!name) return;
    // The empty old name makes this a new setlist, here without entries.
    const SaveResult saved = SaveSetlist(u"", name->toStdU16String(), {});
    if (saved.refusal) {
        questions_.report(Window(), CoreShown(saved.refusal->message));
        return;
    }
    // Trimmed so that spaces typed around the name do not keep the new setlist from being found
    // and selected.
    RefreshSetlists(TrimSpaces(name->toStdU16String()));
}

void SetlistWindow::RenameSetlist() {
    const std::optional<SetlistSummary> setlist = Selected();
    if (!setlist) return;
    const std::optional<QString> name =
        questions_.name(Window(), Tr("SetlistWindow", "Rename Setlist"), QtText(setlist->name));
    if (!name) return;
    // The qualifier is needed: inside the class the plain name finds this member function, which
    // takes no arguments, and hides the one in the namespace.
    const SaveResult saved = tactivo::RenameSetlist(setlist->name, name->toStdU16String());
    if (saved.refusal) {
        questions_.report(Window(), CoreShown(saved.refusal->message));
        return;
    }
    RefreshSetlists(TrimSpaces(name->toStdU16String()));
}

void SetlistWindow::DeleteSetlist() {
    const std::optional<SetlistSummary> setlist = Selected();
    if (!setlist || !questions_.confirmDelete(Window(), QtText(setlist->name))) return;
    // Deletes by record name, which identifies the file, not by the name the user sees.
    RecordFile::Delete(SetlistFolder(), setlist->recordName);
    RefreshSetlists({});
}

void SetlistWindow::AddPreset() {
    if (!Selected()) return;
    QStringList names;
    for (const PresetSummary& preset : ListPresets()) names << QtText(preset.name);
    if (names.isEmpty()) {
        questions_.report(Window(), Tr("SetlistWindow", "There are no presets yet: save one from the front panel first."));
        return;
    }
    const std::optional<QString> name = questions_.preset(Window(), names);
    if (!name) return;
    // Read only after the question is answered, so that a change made while the box was open is
    // not overwritten.
    std::vector<SetlistEntry> entries = SelectedEntries();
    // The new entry goes after the current one, or to the end when there is none: with row 1
    // current it becomes row 2.
    const int at = EntryRow() < 0 ? static_cast<int>(entries.size()) : EntryRow() + 1;
    entries.insert(entries.begin() + at, SetlistEntry{SetlistEntry::Kind::kPreset, name->toStdU16String()});
    StoreEntries(std::move(entries), at);
}

void SetlistWindow::AddMap() {
    if (!Selected()) return;
    const std::optional<QString> file = questions_.mapFile(Window());
    if (!file) return;
    // Stored as a full path, so that the entry does not depend on the working directory of a later
    // run.
    const std::filesystem::path path = std::filesystem::absolute(PathFromUtf16(file->toStdU16String()));
    // The map is read before it is added, so a file that does not parse is reported and never
    // becomes an entry.
    const TempoMapParse map = ReadTempoMap(path);
    if (!map.map) {
        questions_.report(Window(), CoreShown(Utf16FromUtf8(map.error)));
        return;
    }
    std::vector<SetlistEntry> entries = SelectedEntries();
    const int at = EntryRow() < 0 ? static_cast<int>(entries.size()) : EntryRow() + 1;
    // A new map goes on to the next entry at its end; a new preset keeps the default advance.
    entries.insert(entries.begin() + at,
                   SetlistEntry{SetlistEntry::Kind::kMap, Utf16FromPath(path), SetlistEntry::Advance::kEnd});
    StoreEntries(std::move(entries), at);
}

void SetlistWindow::RemoveEntry() {
    const int row = EntryRow();
    std::vector<SetlistEntry> entries = SelectedEntries();
    // The row comes from the view and the entries from the record, so they can disagree if the
    // record has changed meanwhile.
    if (row < 0 || static_cast<std::size_t>(row) >= entries.size()) return;
    entries.erase(entries.begin() + row);
    // The same row is selected again and now holds the following entry, so pressing Delete
    // repeatedly removes one entry after another.
    StoreEntries(std::move(entries), row);
}

// Swaps the current entry with its neighbour, by being -1 for up and +1 for down. From row 0, up
// gives -1 and nothing happens; the selection otherwise follows the entry.
void SetlistWindow::MoveEntry(int by) {
    const int row = EntryRow();
    std::vector<SetlistEntry> entries = SelectedEntries();
    const int to = row + by;
    if (row < 0 || to < 0 || static_cast<std::size_t>(row) >= entries.size() ||
        static_cast<std::size_t>(to) >= entries.size()) {
        return;
    }
    std::swap(entries[static_cast<std::size_t>(row)], entries[static_cast<std::size_t>(to)]);
    StoreEntries(std::move(entries), to);
}

void SetlistWindow::SetAdvance() {
    const int row = EntryRow();
    std::vector<SetlistEntry> entries = SelectedEntries();
    if (row < 0 || static_cast<std::size_t>(row) >= entries.size()) return;
    SetlistEntry& entry = entries[static_cast<std::size_t>(row)];
    const std::optional<QString> rule = questions_.advance(Window(), entry);
    if (!rule) return;
    // The same rule as typed after @ on the command line, read on a stand-in entry of its kind.
    std::u16string text = entry.kind == SetlistEntry::Kind::kMap ? u"map:x" : u"x";
    // Gives "x@8" or "map:x@end", for example. The kind matters because the parser is to judge the
    // rule as it would for such an entry.
    if (!rule->isEmpty()) text += u"@" + rule->toStdU16String();
    const SetlistEntryParse parsed = ParseSetlistEntryText(text);
    if (!parsed.entry) {
        questions_.report(Window(), CoreShown(Utf16FromUtf8(parsed.error)));
        return;
    }
    // Only the rule is taken over; the entry keeps its kind and target, and the "x" never reaches
    // the record.
    entry.advance = parsed.entry->advance;
    entry.advanceBars = parsed.entry->advanceBars;
    StoreEntries(std::move(entries), row);
}

void SetlistWindow::Play() {
    const std::optional<SetlistSummary> setlist = Selected();
    const int row = EntryRow();
    if (!setlist || row < 0) return;
    // Set before the close is requested, so the choice is in place when the window ends. The index
    // counts from 0.
    chosen_ = SetlistStart{setlist->name, static_cast<std::size_t>(row)};
    PostCommand(kIdCancel);
}

// RefreshSetlists falls back to the first setlist when the name is unknown, so the selection is
// compared with the name again; false means another setlist, or none, is selected.
bool SetlistWindow::SelectSetlist(std::u16string_view name) {
    RefreshSetlists(name);
    const std::optional<SetlistSummary> setlist = Selected();
    return setlist && SameRecordName(setlist->name, name);
}

}  // namespace tactivo
