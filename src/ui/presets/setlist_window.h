#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "presets/setlist_record.h"
#include "ui/framework/accelerator_table.h"
#include "ui/framework/frame_window.h"
#include "ui/presets/list_sort_state.h"

class QListWidget;
class QSplitter;

namespace tactivo {

class RecordListView;

// Ids of the setlist window's lists and commands.
namespace setlistwindow {
inline constexpr int kSetlists = 101;
inline constexpr int kEntries = 102;
inline constexpr int kNew = 1101;
inline constexpr int kRename = 1102;
inline constexpr int kDelete = 1103;
inline constexpr int kAddPreset = 1111;
inline constexpr int kAddMap = 1112;
inline constexpr int kRemoveEntry = 1113;
inline constexpr int kMoveUp = 1114;
inline constexpr int kMoveDown = 1115;
inline constexpr int kAdvance = 1116;
inline constexpr int kPlay = 1120;
}  // namespace setlistwindow

// Where a setlist is to play from: the setlist's name and the entry's index (from 0).
struct SetlistStart {
    std::u16string name;
    std::size_t entry = 0;
};

// The stored setlists and the entries of the one selected, run modally over the main window:
// setlists are made, renamed and deleted here, their entries added, removed, ordered (by drag
// and by Ctrl+Up/Down) and given their rule for going on; Play (Enter) closes the window with
// the setlist and entry to play from. Each change is stored at once; an entry whose preset or
// map has gone is shown as missing.
//
// Lifecycle: like the preset list (constructed, Run, then Chosen read). Every action reads the
// setlist afresh by its record name. UI thread only.
class SetlistWindow : public LFrameWindow {
public:
    static constexpr char16_t kPlacementSubkey[] = u"SetlistList";

    // The questions the window asks, replaceable so that tests never block on a box. Each
    // gives nothing when the user cancels.
    struct Questions {
        std::function<std::optional<QString>(QWidget*, const QString& title, const QString& text)> name;
        std::function<std::optional<QString>(QWidget*, const QStringList& presets)> preset;
        std::function<std::optional<QString>(QWidget*)> mapFile;
        // The rule as typed: empty (wait for the key), a number of bars, or "end".
        std::function<std::optional<QString>(QWidget*, const SetlistEntry&)> advance;
        std::function<bool(QWidget*, const QString& setlist)> confirmDelete;
        std::function<void(QWidget*, const QString& message)> report;
    };
    static Questions AskingQuestions();

    SetlistWindow();
    ~SetlistWindow() override;

    void SetQuestions(Questions questions) { questions_ = std::move(questions); }
    const std::optional<SetlistStart>& Chosen() const { return chosen_; }

    RecordListView* Setlists() const;
    QListWidget* Entries() const;
    // The entries of the selected setlist as stored; empty when none is selected.
    std::vector<SetlistEntry> SelectedEntries() const;

    int Run(QWidget* owner);
    // Selects the setlist of that name; false when none has it.
    bool SelectSetlist(std::u16string_view name);

    // LDialog
    void OnInitDialog() override;
    void OnHelp() override;
    void UpdateControls() override;
    void OnCommand(int id, int code) override;
    void OnLayout() override;

    // The line an entry shows: what it plays, its rule, and "missing" when it has gone.
    static QString EntryLine(const SetlistEntry& entry);

private:
    void RefreshSetlists(std::u16string_view selectName);
    void ShowEntries(int selectRow);
    // The stored name and record of the selected setlist; nothing when none is selected.
    std::optional<SetlistSummary> Selected() const;
    // Stores the selected setlist with these entries and shows them, row selected.
    void StoreEntries(std::vector<SetlistEntry> entries, int selectRow);
    void AfterDrop();
    int EntryRow() const;

    void NewSetlist();
    void RenameSetlist();
    void DeleteSetlist();
    void AddPreset();
    void AddMap();
    void RemoveEntry();
    void MoveEntry(int by);
    void SetAdvance();
    void Play();

    AcceleratorTable accelerators_;
    AcceleratorKeyHandler keyHandler_;
    Questions questions_;
    ListSortState sortState_;
    QPointer<QSplitter> splitter_;
    QPointer<RecordListView> setlists_;
    QPointer<QListWidget> entries_;
    std::optional<SetlistStart> chosen_;
};

}  // namespace tactivo
