#pragma once

#include <QLocale>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/setting.h"
#include "ui/framework/accelerator_table.h"
#include "ui/framework/frame_window.h"
#include "ui/presets/column_spec.h"
#include "ui/presets/list_sort_state.h"

class QMenu;

namespace tactivo {

class RecordFile;
class RecordListView;

// Ids of the record list windows' list and commands.
namespace recordlist {
inline constexpr int kList = 101;
inline constexpr int kDelete = 1002;
inline constexpr int kEdit = 1003;
inline constexpr int kSelectByDoubleClick = 1004;
inline constexpr int kSelect = 1005;
inline constexpr int kContextMenu = 1021;
inline constexpr int kSelectionChanged = 1022;
}  // namespace recordlist

// What a list window says of its records, in its menu, tooltips and delete question: whole
// sentences, so that a translation can make each agree with its record's word.
struct RecordWords {
    QString menu;            // "&Preset"
    QString selectItem;      // "&Select Preset"
    QString selectTip;       // "Select this preset"
    QString deleteTip;       // "Delete selected preset(s)"
    QString editTip;         // "Edit selected preset"
    QString deleteTitle;     // "Delete Presets"
    QString deleteQuestion;  // "Are you sure you want to delete the selected preset(s)?"
};

RecordWords PresetWords();
RecordWords SchemeWords();

// A modal frame window that lists the records of one record folder and lets the user pick
// one, delete several or edit one. The caller constructs it, runs it (Run) and then reads
// ChosenRecordName: empty unless the user picked a record.
//
// Lifecycle: Run makes the window over its owner (OnInitDialog: status bar, menu, toolbar, the
// list; the subclass then sets its title and sort state and fills the list), restores its
// placement and blocks the owner until the window is gone. Select, Esc, "Close" and the close
// box end it; OnDestroy saves the sort state (the subclass) and the frame saves the placement.
// Every action reads the record afresh by the record name in the hidden column: other running
// copies of the program may change the folder meanwhile. UI thread only.
class RecordListWindow : public LFrameWindow {
public:
    // Asks whether to delete the selected records; true for "Delete". Replaceable so that
    // tests never block on a question box.
    using DeleteQuestion = std::function<bool(QWidget* parent)>;

    RecordListWindow(std::u16string_view folderName, QString placementSubkey,
                     std::vector<ColumnSpec> columns, RecordWords words, QLocale locale);
    ~RecordListWindow() override;

    const std::u16string& ChosenRecordName() const { return chosenRecordName_; }
    void SetDeleteQuestion(DeleteQuestion question) { deleteQuestion_ = std::move(question); }

    RecordListView* List() const;
    // The context menu while it is open; null otherwise.
    QMenu* ContextMenu() const;
    const ListSortState& SortState() const { return sortState_; }
    std::filesystem::path Folder() const;

    // LDialog
    void OnInitDialog() override;  // the base part; the subclass goes on from there
    void OnDestroy() override;     // the base part; the subclass saves its sort state first
    void OnHelp() override;
    void UpdateControls() override;
    void OnCommand(int id, int code) override;
    // Keeps the list between the toolbar and the status bar; the columns refit with it.
    void OnLayout() override;

    // Runs the window modally over owner; the frame's result.
    virtual int Run(QWidget* owner);
    virtual void ShowContextMenu();
    // Refills the list from the folder, sorted, with the row at the index of the first
    // selected row selected again.
    virtual void Refresh();
    virtual void DeleteSelected();
    virtual void EditSelected();
    virtual void Select();

    // The question box the windows ask before deleting.
    static bool AskToDelete(QWidget* parent, const RecordWords& words);

protected:
    // The texts of a record's row, one a column, the record name in the hidden column.
    virtual QStringList RowTexts(const RecordFile& record) const = 0;
    // Runs the record's editing dialog over the list window.
    virtual void RunEditor(const RecordFile& record) = 0;

    void LoadSortState(const IntSetting& column, const BoolSetting& ascending);
    void SaveSortState(const IntSetting& column, const BoolSetting& ascending) const;
    void MarkNumericColumn(int column) { sortState_.numericColumns.insert(column); }
    const QLocale& Locale() const { return locale_; }

private:
    // The first key-down of a key in the accelerator table becomes its command, Esc
    // closes; repeats pass on unhandled.
    class ListKeyHandler : public LKeyHandler {
    public:
        explicit ListKeyHandler(RecordListWindow& window) : window_(window) {}
        bool OnKeyDown(KeyCode key) override;

    private:
        RecordListWindow& window_;
    };

    void OnHeaderClicked(int column);
    // The record name of a row, from the hidden column.
    std::u16string RecordNameOf(int row) const;

    std::u16string folderName_;
    QString placementSubkey_;
    std::vector<ColumnSpec> columns_;
    RecordWords words_;
    int recordNameColumn_ = -1;
    QLocale locale_;
    ListSortState sortState_;
    std::u16string chosenRecordName_;
    AcceleratorTable accelerators_;
    ListKeyHandler keyHandler_;
    DeleteQuestion deleteQuestion_;
    QPointer<RecordListView> list_;
    QPointer<QMenu> contextMenu_;
};

}  // namespace tactivo
