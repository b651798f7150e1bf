/*
 * Lists the records of one data folder in a modal window and turns keys, mouse actions and menu or
 * toolbar choices into command ids, which OnCommand dispatches. The commands work on list rows,
 * and RecordNameOf turns a row into a record name just before a file is touched. Deleting and
 * editing end in Refresh, which rebuilds the rows from the folder, while selecting stores the
 * chosen name and closes the window. A subclass supplies the row texts and the editor. The list
 * view is built on sortState_, so a header click updates that state first and then asks the list
 * to sort.
 */
#include "ui/presets/record_list_window.h"

#include <QCursor>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>

#include "settings/data_folder.h"
#include "settings/record_file.h"
#include "ui/framework/command_bridge.h"
#include "ui/framework/help_topic.h"
#include "ui/presets/list_window_icons.h"
#include "ui/presets/record_list_view.h"
#include "ui/framework/qt_text.h"

namespace tactivo {

namespace {

using namespace recordlist;

// Column widths count in average characters of 4 horizontal dialog units.
constexpr int kCharDialogUnits = 4;

// A row changing its selected state: the commands' states follow.
bool OnListNotify(LDialog& window, const NotifyInfo& info) {
    // Only the list's item changes are taken; false marks any other notification as not handled
    // here.
    if (info.controlId != kList || info.code != kNotifyItemChanged) return false;
    window.SendCommand(kSelectionChanged);
    return true;
}

// Finds the column that carries the record name: the first one with a width of 0. Widths of 12, 6
// and 0 give index 2; without a zero width the result is -1, and RecordNameOf then returns an
// empty name for any row.
int HiddenColumnOf(const std::vector<ColumnSpec>& columns) {
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].widthChars == 0) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

// The texts fill RecordWords by position, so their order has to follow the order of its fields:
// the third text becomes selectTip, the sixth deleteTitle. Tr runs on each call, not once at
// program start.
RecordWords PresetWords() {
    return {Tr("RecordListWindow", "&Preset"),
            Tr("RecordListWindow", "&Select Preset"),
            Tr("RecordListWindow", "Select this preset"),
            Tr("RecordListWindow", "Delete selected preset(s)"),
            Tr("RecordListWindow", "Edit selected preset"),
            Tr("RecordListWindow", "Delete Presets"),
            Tr("RecordListWindow", "Are you sure you want to delete the selected preset(s)?")};
}

RecordWords SchemeWords() {
    return {Tr("RecordListWindow", "&Scheme"),
            Tr("RecordListWindow", "&Select Scheme"),
            Tr("RecordListWindow", "Select this scheme"),
            Tr("RecordListWindow", "Delete selected scheme(s)"),
            Tr("RecordListWindow", "Edit selected scheme"),
            Tr("RecordListWindow", "Delete Sound Schemes"),
            Tr("RecordListWindow", "Are you sure you want to delete the selected scheme(s)?")};
}

// The parameters are moved into members, so later initializers read the members: recordNameColumn_
// comes from columns_, and the question captures its own copy of words_. This relies on columns_
// and words_ being declared before the members that use them. The table maps Alt+Enter to edit,
// Delete to delete, Enter to select and the menu key to the context menu.
RecordListWindow::RecordListWindow(std::u16string_view folderName, QString placementSubkey,
                                   std::vector<ColumnSpec> columns, RecordWords words, QLocale locale)
    : folderName_(folderName), placementSubkey_(std::move(placementSubkey)),
      columns_(std::move(columns)), words_(std::move(words)), recordNameColumn_(HiddenColumnOf(columns_)),
      locale_(std::move(locale)),
      accelerators_{{kKeyAlt | vk::kReturn, kEdit},
                    {vk::kDelete, kDelete},
                    {vk::kReturn, kSelect},
                    {vk::kApps, kContextMenu}},
      keyHandler_(*this),
      deleteQuestion_([words = words_](QWidget* parent) { return AskToDelete(parent, words); }) {
    // Read from locale_ because the locale parameter has been moved from by now.
    sortState_.decimalSeparator = locale_.decimalPoint();
    SetKeyHandler(&keyHandler_);
}

// Closes the window while the accelerator table and key handler still exist; members are destroyed
// after this body has run.
RecordListWindow::~RecordListWindow() { DestroyWindow(); }

RecordListView* RecordListWindow::List() const { return list_; }

QMenu* RecordListWindow::ContextMenu() const { return contextMenu_; }

std::filesystem::path RecordListWindow::Folder() const { return DataSubfolder(folderName_); }

// The accelerator table is asked first, so an entry for Esc there would win over closing. True
// means the key was used up; false leaves it unhandled.
bool RecordListWindow::ListKeyHandler::OnKeyDown(KeyCode key) {
    if (const auto command = window_.accelerators_.Lookup(key)) {
        window_.SendCommand(*command);
        return true;
    }
    if (key != vk::kEscape) return false;
    window_.SendCommand(kIdCancel);
    return true;
}

void RecordListWindow::OnInitDialog() {
    StatusBar()->setSizeGripEnabled(true);

    SetAccelerators(&accelerators_);
    BuildMenuBar({
        Submenu(words_.menu),
        MenuItem(kSelect, words_.selectItem),
        MenuItem(kDelete, Tr("RecordListWindow", "&Delete")),
        MenuItem(kEdit, Tr("RecordListWindow", "&Edit...")),
        MenuSeparator(),
        SubmenuEnd(),
    });
    BuildToolbar({
        {kSelect, SelectRecordIcon(), Tr("RecordListWindow", "Select"),
         words_.selectTip},
        {kDelete, DeleteRecordIcon(), Tr("RecordListWindow", "Delete"),
         words_.deleteTip},
        {kEdit, EditRecordIcon(), Tr("RecordListWindow", "Edit"), words_.editTip},
    });

    // The client area becomes the Qt parent and so owns the list. list_ is a QPointer that turns
    // null when the list is deleted, which is why the methods below test it.
    list_ = new RecordListView(columns_, sortState_, Client());
    SetControlId(*list_, kList);
    list_->SetCharWidth(Units().X(kCharDialogUnits));
    BindNotify(*this, list_, kList);
    AddNotifyHandler(OnListNotify);
    // The list is also the context object of these connections, so they end with it and cannot
    // call into this window afterwards.
    QObject::connect(list_, &QWidget::customContextMenuRequested, list_,
                     [this](const QPoint&) { SendCommand(kContextMenu); });
    QObject::connect(list_, &QAbstractItemView::doubleClicked, list_,
                     [this](const QModelIndex&) { SendCommand(kSelectByDoubleClick); });
    QObject::connect(list_->header(), &QHeaderView::sectionClicked, list_,
                     [this](int column) { OnHeaderClicked(column); });
    list_->setFocus(Qt::OtherFocusReason);
    OnLayout();
}

void RecordListWindow::OnDestroy() {
    // Pairs with AddNotifyHandler in OnInitDialog.
    RemoveNotifyHandler(OnListNotify);
}

void RecordListWindow::OnHelp() { OpenHelpTopic(u"presetlist"); }

void RecordListWindow::UpdateControls() {
    // Before the list exists the count is 0, which disables all three commands. With two rows
    // selected, deleting stays possible but editing and selecting do not.
    const std::size_t selected = list_ ? list_->SelectedRows().size() : 0;
    EnableCommand(kDelete, selected >= 1);
    EnableCommand(kEdit, selected == 1);
    EnableCommand(kSelect, selected == 1);
}

void RecordListWindow::OnCommand(int id, int code) {
    switch (id) {
        case kSelect:
        case kSelectByDoubleClick: Select(); break;
        case kDelete: DeleteSelected(); break;
        case kEdit: EditSelected(); break;
        case kContextMenu: ShowContextMenu(); break;
        case kSelectionChanged: break;  // the states follow after every command
        default: LFrameWindow::OnCommand(id, code); break;
    }
}

void RecordListWindow::OnLayout() {
    if (list_) list_->setGeometry(ContentRect());
}

int RecordListWindow::Run(QWidget* owner) { return RunFrameWindow(placementSubkey_, *this, owner); }

void RecordListWindow::ShowContextMenu() {
    // Without a selected row there is nothing for the menu to act on, so none opens.
    if (!list_ || list_->SelectedRows().empty()) return;
    if (contextMenu_) contextMenu_->close();
    // Allocated on the heap because popup returns at once while the menu stays open. Closing
    // deletes it, and contextMenu_ then becomes null by itself.
    auto* menu = new QMenu(Window());
    menu->setAttribute(Qt::WA_DeleteOnClose);
    AppendMenuEntries(*menu,
                      {MenuItem(kSelect, Tr("RecordListWindow", "Select")),
                       MenuItem(kDelete, Tr("RecordListWindow", "Delete this")),
                       MenuItem(kEdit, Tr("RecordListWindow", "Edit this"))},
                      *this, [this](int command) { return ShortcutNameFor(command); });
    contextMenu_ = menu;
    UpdateControls();  // greys its items like the menu bar's
    menu->popup(QCursor::pos());
}

void RecordListWindow::Refresh() {
    if (!list_) return;
    // The row index is remembered, not the record. If rows 2 and 4 are deleted, row 2 is selected
    // again and now holds the record that followed.
    const std::vector<int> selected = list_->SelectedRows();
    const int remembered = selected.empty() ? -1 : selected.front();
    list_->clear();
    RecordFolderIterator records(Folder());
    while (records.Next()) list_->AppendRow(RowTexts(records.Record()));
    // Rows are appended in the order the folder iterator yields them, so the sort has to come
    // before the remembered index is selected.
    list_->Sort();
    if (remembered >= 0) {
        list_->SelectOnly(remembered);
    } else {
        list_->clearSelection();
    }
}

void RecordListWindow::DeleteSelected() {
    if (!list_) return;
    const std::vector<int> rows = list_->SelectedRows();
    if (rows.empty()) return;
    // The question may run its own event loop, during which the list can disappear, so list_ is
    // tested again after the answer.
    if (!deleteQuestion_(Window()) || !list_) return;
    const std::filesystem::path folder = Folder();
    // No row is removed inside the loop, so the indexes collected before the question still fit
    // while names are read from the list.
    for (const int row : rows) {
        const std::u16string name = RecordNameOf(row);
        // A file that stays (held by another program) is still listed after the refresh.
        if (!name.empty()) RecordFile::Delete(folder, name);
    }
    Refresh();
}

void RecordListWindow::EditSelected() {
    if (!list_) return;
    const std::vector<int> rows = list_->SelectedRows();
    if (rows.size() != 1) return;
    const std::u16string name = RecordNameOf(rows.front());
    if (name.empty()) return;
    RecordFile record;
    if (!record.Open(Folder(), name)) return;  // gone meanwhile: nothing to edit
    RunEditor(record);
    // Nothing was set on it: closing writes nothing.
    record.Close();
    // Refresh tests list_ itself, so no check is needed after the editor returns.
    Refresh();
}

void RecordListWindow::Select() {
    if (!list_) return;
    const std::vector<int> rows = list_->SelectedRows();
    if (rows.size() != 1) return;
    // Stored before the close is posted, so that the caller of Run finds it. A row without a
    // record name leaves the choice empty and the window open.
    chosenRecordName_ = RecordNameOf(rows.front());
    if (!chosenRecordName_.empty()) PostCommand(kIdCancel);
}

bool RecordListWindow::AskToDelete(QWidget* parent, const RecordWords& words) {
    QMessageBox box(QMessageBox::Information, words.deleteTitle,
                    words.deleteQuestion,
                    QMessageBox::NoButton, parent);
    // Own buttons replace the standard ones so that their texts can be translated. Enter triggers
    // Delete as the default button; Esc counts as Cancel, the only button with the reject role,
    // and gives false.
    QPushButton* remove = box.addButton(Tr("RecordListWindow", "Delete"), QMessageBox::AcceptRole);
    box.addButton(Tr("RecordListWindow", "Cancel"), QMessageBox::RejectRole);
    box.setDefaultButton(remove);
    box.exec();
    return box.clickedButton() == remove;
}

void RecordListWindow::LoadSortState(const IntSetting& columnSetting,
                                     const BoolSetting& ascendingSetting) {
    const int column = ReadSetting(columnSetting);
    // A hand-edited column that the list does not have sorts by the first.
    sortState_.column = column >= 0 && column < static_cast<int>(columns_.size()) ? column : 0;
    sortState_.ascending = ReadSetting(ascendingSetting);
}

void RecordListWindow::SaveSortState(const IntSetting& columnSetting,
                                     const BoolSetting& ascendingSetting) const {
    WriteSetting(columnSetting, sortState_.column);
    WriteSetting(ascendingSetting, sortState_.ascending);
}

void RecordListWindow::OnHeaderClicked(int column) {
    if (!list_) return;
    sortState_.ClickHeader(column);
    list_->Sort();
}

std::u16string RecordListWindow::RecordNameOf(int row) const {
    // Callers treat an empty name as no record: deleting skips the row, editing returns and
    // selecting does not close.
    if (!list_ || recordNameColumn_ < 0) return {};
    return list_->Text(row, recordNameColumn_).toStdU16String();
}

}  // namespace tactivo
