/*
 * Runs a modal window that browses a sound library, previews a sound on a borrowed player and
 * hands back the path of a downloaded WAV. Buttons, keys, the double click and the list's menu
 * send command ids to OnCommand, which starts the matching method. Library fetches that need
 * waiting go through RunLibraryTask, and their findings reach the widgets after it returns. The
 * tree items carry folder paths, while records_ ties the listed sounds to the item they were
 * loaded under, so the list and records_ must be emptied together. Open restores the folder and
 * row that Close stored.
 */
#include "ui/soundlibrary/sound_library_dialog.h"

#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>
#include <system_error>

#include "base/text_encoding.h"
#include "soundlibrary/library_messages.h"
#include "ui/framework/command_bridge.h"
#include "ui/framework/framework_icons.h"
#include "ui/framework/help_topic.h"
#include "ui/framework/qt_text.h"
#include "ui/framework/window_placement.h"
#include "ui/soundlibrary/level_meter.h"
#include "ui/soundlibrary/library_task_dialog.h"
#include "ui/framework/core_texts.h"

namespace tactivo {

using namespace soundlibrary;

namespace {

// In dialog units, which OnInitDialog converts through Units(), so the window's sizes follow its
// font.
constexpr int kDefaultWidthDlu = 470;
constexpr int kDefaultHeightDlu = 260;
constexpr int kMinimumWidthDlu = 300;
constexpr int kMinimumHeightDlu = 180;
// Where a tree item keeps its folder path below the library's root.
constexpr int kFolderPathRole = Qt::UserRole;

// A fetch whose file is cached runs at once, with nothing to cancel; any other runs in a
// progress window whose Cancel stops it. Fetched carries the task's result as `result`.
template <typename Fetched, typename Fetch>
Fetched FetchCachedOrInProgressWindow(bool cached, QWidget* owner, const QString& caption,
                                      const QString& file, const Fetch& fetch) {
    // The TaskControl here belongs to no window, so nothing can cancel the fetch. The fetch runs
    // on the calling thread, which is acceptable because the file is already on disk.
    if (cached) {
        TaskControl immediate;
        return fetch(immediate);
    }
    Fetched fetched;
    // The lambda writes to `fetched` by reference, which relies on RunLibraryTask returning after
    // the task has ended. The task's own result is stored in `fetched.result` as well, so the
    // return value is not needed here.
    RunLibraryTask(owner, caption, CoreShown(kDownloadingStatus), file, [&fetched, &fetch](LibraryTask& task) {
        fetched = fetch(task);
        return fetched.result;
    });
    return fetched;
}

void ShowErrorBox(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, parent);
    box.setWindowModality(Qt::WindowModal);
    box.exec();
}

}  // namespace

// Adds half a tenth before splitting, so that a round-up carries through all the fields: 59960
// becomes 60010 and shows as "0:01:00.0", not as 59 seconds and ten tenths. The sum is made in 64
// bits because adding 50 near the top of the 32-bit range would overflow.
QString FormatPlayTime(std::int32_t milliseconds) {
    const std::int64_t rounded = static_cast<std::int64_t>(milliseconds) + 50;
    const std::int64_t m = std::llabs(rounded);
    const QString text = QString::asprintf("%d:%.2d:%.2d.%.1d", static_cast<int>(m / 3600000),
                                           static_cast<int>(m / 60000 % 60),
                                           static_cast<int>(m / 1000 % 60),
                                           static_cast<int>(m / 100 % 10));
    return rounded < 0 ? QStringLiteral("-") + text : text;
}

// Returns true for the keys it has used. Both go through SendCommand instead of calling Preview or
// Refresh directly, so that Space meets the same check of the Play button's state in OnCommand as
// a double click does.
bool SoundLibraryDialog::PreviewKeys::OnKeyDown(KeyCode key) {
    if (key == vk::kF5) {
        dialog_.SendCommand(kRefresh);
        return true;
    }
    if (key != vk::kSpace) return false;
    dialog_.SendCommand(kPlay);
    return true;
}

// Takes over the library but only refers to the player, which must outlive this dialog.
// ShowErrorBox is the default report until SetMessageReport replaces it.
SoundLibraryDialog::SoundLibraryDialog(SoundLibrary library, LSoundPlayer& player)
    : library_(std::move(library)), player_(player), messageReport_(ShowErrorBox) {
    // A row chosen in either list changes which buttons apply.
    AddNotifyHandler([](LDialog& window, const NotifyInfo&) {
        window.UpdateControls();
        return false;
    });
}

// Destroys the window while this class is still whole. Once the base destructor runs, virtual
// calls no longer reach the OnDestroy defined here, which detaches the player and stores the
// settings.
SoundLibraryDialog::~SoundLibraryDialog() { DestroyWindow(); }

// The controls are held in QPointers, so these accessors return null before BuildControls has run
// and again once Qt has deleted the widgets.
QTreeWidget* SoundLibraryDialog::FolderTree() const { return tree_; }
QTreeWidget* SoundLibraryDialog::SoundList() const { return list_; }
QLabel* SoundLibraryDialog::TimeDisplay() const { return time_; }
QLabel* SoundLibraryDialog::StatusText() const { return status_; }
LevelMeter* SoundLibraryDialog::Meter() const { return meter_; }
QPushButton* SoundLibraryDialog::PlayButton() const { return play_; }
QPushButton* SoundLibraryDialog::StopButton() const { return stop_; }
QPushButton* SoundLibraryDialog::DownloadButton() const { return download_; }

std::filesystem::path SoundLibraryDialog::Run(QWidget* owner) {
    // Forgets an earlier download, so that a run closed without one returns an empty path.
    // Download sets the path before it asks the window to close.
    resultPath_.clear();
    DoModal(owner);
    return resultPath_;
}

// The controls must exist before the player gets its listener, since its callbacks write to them.
// The first load is posted, not sent, so that this handler can finish before the load brings up
// its progress window.
void SoundLibraryDialog::OnInitDialog() {
    BuildControls();
    SetKeyHandler(&keys_);
    const DialogUnits units = Units();
    RestoreFramePlacement(QtText(kStockDialogSubkey), *Window(), Window()->parentWidget(),
                          units.Size(kDefaultWidthDlu, kDefaultHeightDlu),
                          units.Size(kMinimumWidthDlu, kMinimumHeightDlu));
    player_.SetListener(this, 0);
    firstSelection_ = true;
    PostCommand(kOpen);
}

void SoundLibraryDialog::BuildControls() {
    QDialog* window = Window();
    window->setWindowTitle(Tr("SoundLibraryDialog", "Orvalle Sound Library"));
    window->setWindowIcon(ProgramIcon());
    window->setSizeGripEnabled(true);
    const DialogUnits units = Units();

    auto* column = new QVBoxLayout(window);
    column->setContentsMargins(units.X(7), units.Y(7), units.X(7), units.Y(7));
    column->setSpacing(units.Y(4));

    auto* splitter = new QSplitter(Qt::Horizontal, window);
    BuildFolderTree(splitter);
    BuildSoundList(splitter);
    splitter->addWidget(tree_);
    splitter->addWidget(list_);
    // The indexes follow the order of the addWidget calls: 0 is the tree, 1 the list. When the
    // window grows, the list takes three parts of the extra width for each one the tree takes.
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 3);
    splitter->setSizes({units.X(90), units.X(370)});
    column->addWidget(splitter, 1);

    BuildPreviewGroup();
    column->addWidget(previewGroup_);
    column->addLayout(BuildButtons());
}

void SoundLibraryDialog::BuildFolderTree(QWidget* parent) {
    tree_ = new QTreeWidget(parent);
    SetControlId(*tree_, kFolderTree);
    // Two lists side by side and no label: each says what it lists.
    tree_->setAccessibleName(Tr("SoundLibraryDialog", "Sound folders"));
    tree_->setHeaderHidden(true);
    tree_->setColumnCount(1);
    tree_->setSelectionMode(QAbstractItemView::SingleSelection);
    // While `opening_` is set, Open selects the root and loads it itself, so the signal must not
    // start a second load. `current` is null when the tree loses its current item.
    QObject::connect(tree_.data(), &QTreeWidget::currentItemChanged, tree_.data(),
                     [this](QTreeWidgetItem* current, QTreeWidgetItem*) {
                         if (!opening_ && current) SelectFolderItem(current);
                     });
}

void SoundLibraryDialog::BuildSoundList(QWidget* parent) {
    const DialogUnits units = Units();
    list_ = new QTreeWidget(parent);
    list_->setAccessibleName(Tr("SoundLibraryDialog", "Sounds"));
    list_->setRootIsDecorated(false);
    list_->setItemsExpandable(false);
    // Lets Qt skip measuring the rows one by one. It holds only as long as all rows have the same
    // height.
    list_->setUniformRowHeights(true);
    list_->setAllColumnsShowFocus(true);
    // Several rows can be selected, yet Preview and Download act on the current one, which
    // SelectedRow finds.
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setColumnCount(static_cast<int>(std::size(kSoundListColumns)));
    QStringList titles;
    for (const SoundListColumn& c : kSoundListColumns) titles << TrText("SoundLibraryDialog", c.title);
    list_->setHeaderLabels(titles);
    for (int i = 0; i < static_cast<int>(std::size(kSoundListColumns)); ++i) {
        // The narrow columns would clip their own titles ("Size (MB)") in this font.
        list_->header()->resizeSection(i, std::max(units.BaseX() * kSoundListColumns[i].widthChars,
                                                   list_->header()->sectionSizeHint(i)));
    }
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(list_.data(), &QWidget::customContextMenuRequested, list_.data(),
                     [this](const QPoint& position) { ShowListMenu(position); });
    // Playing the sound a row names is what a double click means in a list of sounds.
    QObject::connect(list_.data(), &QTreeWidget::itemDoubleClicked, list_.data(),
                     [this] { SendCommand(kPlay); });
    BindNotify(*this, list_.data(), kSoundList);
}

void SoundLibraryDialog::BuildPreviewGroup() {
    const DialogUnits units = Units();
    previewGroup_ = new QGroupBox(Tr("SoundLibraryDialog", "Preview Sound"), Window());
    SetControlId(*previewGroup_, kPreviewGroup);
    auto* preview = new QHBoxLayout(previewGroup_);
    play_ = new QPushButton(Tr("SoundLibraryDialog", "Play"), previewGroup_);
    play_->setToolTip(Tr("SoundLibraryDialog", "Play (Space)"));
    play_->setCheckable(true);  // down while a preview plays
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter would then press one
    // of them. The other buttons of this window turn it off for the same reason.
    play_->setAutoDefault(false);
    BindCommand(*this, play_.data(), kPlay);
    stop_ = new QPushButton(Tr("SoundLibraryDialog", "Stop"), previewGroup_);
    stop_->setToolTip(Tr("SoundLibraryDialog", "Stop"));
    stop_->setAutoDefault(false);
    BindCommand(*this, stop_.data(), kStop);
    time_ = new QLabel(FormatPlayTime(0), previewGroup_);
    SetControlId(*time_, kTimeDisplay);
    time_->setMinimumWidth(units.X(40));
    status_ = new QLabel(previewGroup_);
    SetControlId(*status_, kStatusText);
    // The label shows sound names that come from the library. As plain text, a name containing
    // markup characters appears as written and is not rendered as rich text.
    status_->setTextFormat(Qt::PlainText);
    status_->setMinimumWidth(units.X(80));
    meter_ = new LevelMeter(previewGroup_);
    SetControlId(*meter_, kLevelMeter);
    meter_->setMinimumSize(units.X(80), units.Y(8));
    preview->addWidget(play_);
    preview->addWidget(stop_);
    preview->addWidget(time_);
    preview->addWidget(status_, 1);
    preview->addWidget(meter_, 1);
}

// The returned layout has no parent yet; BuildControls hands it to the window's column, which
// takes ownership. The buttons themselves belong to the window.
QHBoxLayout* SoundLibraryDialog::BuildButtons() {
    QDialog* window = Window();
    auto* buttons = new QHBoxLayout;
    auto* help = new QPushButton(Tr("SoundLibraryDialog", "Help"), window);
    help->setAutoDefault(false);
    BindCommand(*this, help, kIdHelp);
    buttons->addWidget(help);
    buttons->addStretch(1);
    download_ = new QPushButton(Tr("SoundLibraryDialog", "Download"), window);
    download_->setAutoDefault(false);
    BindCommand(*this, download_.data(), kDownload);
    auto* close = new QPushButton(Tr("SoundLibraryDialog", "Close"), window);
    close->setAutoDefault(false);
    // Close sends the same command that Download and a failed Open use to end the window.
    BindCommand(*this, close, kIdCancel);
    buttons->addWidget(download_);
    buttons->addWidget(close);
    return buttons;
}

// Loads the root, then the stored folder below it, then the stored selection below that. With
// "music" and "classic" stored, the root's load finds "music", whose load finds "classic", and
// selecting that item loads its sounds through SelectFolderItem.
void SoundLibraryDialog::Open() {
    if (openStarted_) return;
    // Set before any load, because the progress window processes events and a second kOpen
    // arriving meanwhile must not start over.
    openStarted_ = true;
    // AddFolderItem compares the names it adds with these two, so they must be read before the
    // first load.
    storedFolder_ = ReadSetting(kCurrentFolderSetting);
    storedSelection_ = ReadSetting(kCurrentSelectionSetting);
    folderItem_ = nullptr;
    selectionItem_ = nullptr;

    opening_ = true;
    auto* root = new QTreeWidgetItem(tree_.data(), QStringList(Tr("SoundLibraryDialog", "Sounds")));
    root->setData(0, kFolderPathRole, QString());
    tree_->setCurrentItem(root);
    const TaskResult result = LoadLibraryFolder(u"", root);
    root->setExpanded(true);
    opening_ = false;
    // `browsing_` stays false on this path, so Close leaves the stored folder, selection and row
    // as they were.
    if (result != TaskResult::kOk) {
        opened_ = true;
        SendCommand(kIdCancel);
        return;
    }
    if (folderItem_) {
        // The first selection is served by the opening's own load of the folder.
        tree_->setCurrentItem(folderItem_);
        LoadLibraryFolder(CoreText(folderItem_->data(0, kFolderPathRole).toString()), folderItem_);
        folderItem_->setExpanded(true);
        // By now the previous selection has used up `firstSelection_`, so this one goes through
        // the signal to SelectFolderItem, which clears the list and loads the subfolder.
        if (selectionItem_) tree_->setCurrentItem(selectionItem_);
    }
    // Still set when the stored folder was not found. Left that way, it would make
    // SelectFolderItem skip the load for the first folder the user picks.
    firstSelection_ = false;
    const int row = ReadSetting(kCurIndexSetting);
    // The row is stored by position, and the folder may list fewer sounds than before. Close
    // stores -1 when no row was selected, which is skipped here too.
    if (row >= 0 && row < list_->topLevelItemCount()) {
        list_->setCurrentItem(list_->topLevelItem(row));
        list_->scrollToItem(list_->topLevelItem(row));
    }
    list_->setFocus();
    opened_ = true;
    // Set last: until then Refresh does nothing and Close keeps the stored selection.
    browsing_ = true;
    UpdateControls();
}

// Adds to what the tree and the list already hold and clears nothing. Callers must empty the list
// first, and must not pass an item whose subfolders are already in the tree, or these would appear
// twice.
TaskResult SoundLibraryDialog::LoadLibraryFolder(const std::u16string& folder, QTreeWidgetItem* parent,
                                                 LoadMode mode) {
    // The worker keeps its findings; they are shown once it has ended, also after a Cancel
    // (as far as the walk got).
    LibraryFolderContents contents;
    const SoundLibrary& library = library_;
    const TaskResult result = RunLibraryTask(Window(), CoreShown(kLoadingSoundsCaption), CoreShown(kConnectingStatus),
                                      QString(), [&library, &folder, &contents, mode](LibraryTask& task) {
                                          return library.LoadLibraryFolder(task, folder, contents, mode);
                                      });
    // The window can be destroyed while the progress window is up. The tree's items are then gone
    // too, so `parent` must not be touched.
    if (!tree_) return result;
    for (const LibraryFolderContents::Folder& found : contents.folders) {
        AddFolderItem(parent, found.name, found.path);
    }
    for (const LibrarySound& sound : contents.sounds) AddSoundRow(parent, sound);
    if (contents.connectionFailed) Report(kConnectionFailureTitle, kConnectionFailureText);
    if (!contents.failure.empty()) Report(kDownloadErrorTitle, contents.failure);
    list_->viewport()->update();
    UpdateControls();
    return result;
}

// Keeps the current item itself and replaces only what is below it, so the tree's selection does
// not change and SelectFolderItem is not triggered. The list stays empty if the new load brings
// nothing.
void SoundLibraryDialog::Refresh() {
    QTreeWidgetItem* item = tree_ ? tree_->currentItem() : nullptr;
    if (!item || !browsing_) return;
    const std::u16string folder = CoreText(item->data(0, kFolderPathRole).toString());
    // What the fresh index lists replaces what the old one did; the cache keeps the sounds.
    ClearList();
    // takeChildren gives up ownership of the items, so they have to be deleted here.
    qDeleteAll(item->takeChildren());
    LoadLibraryFolder(folder, item, LoadMode::kFetchAgain);
    item->setExpanded(true);
}

// Inserts the folder in the locale's alphabetical order, after names that compare equal: "Folk"
// goes to position 1 between "Classic" and "Jazz". It also notes the first items whose names match
// the stored folder and selection, for Open to select.
void SoundLibraryDialog::AddFolderItem(QTreeWidgetItem* parent, const std::u16string& name,
                                       const std::u16string& path) {
    const QString text = QtText(name);
    int at = 0;
    while (at < parent->childCount() &&
           QString::localeAwareCompare(parent->child(at)->text(0), text) <= 0) {
        ++at;
    }
    // Created without a parent, since passing one would append the item at the end. insertChild
    // then makes `parent` its owner.
    auto* item = new QTreeWidgetItem(QStringList(text));
    item->setData(0, kFolderPathRole, QtText(path));
    parent->insertChild(at, item);
    if (name == storedFolder_) {
        if (!folderItem_) folderItem_ = item;
    } else if (name == storedSelection_) {
        if (!selectionItem_) selectionItem_ = item;
    }
}

// The texts follow the order of kSoundListColumns. Preview and Download read the sound's name back
// from column 0, so that column must hold the name exactly as the library knows it.
void SoundLibraryDialog::AddSoundRow(QTreeWidgetItem* parent, const LibrarySound& sound) {
    const SoundFields& f = sound.fields;
    auto* row = new QTreeWidgetItem(QStringList{
        QtText(f.name), QtText(f.length), QtText(f.sizeMb), QtText(f.composer), QtText(f.publisher),
        sound.downloaded ? CoreShown(kDownloadedText) : QString()});
    list_->addTopLevelItem(row);
    records_.push_back({parent, sound.folder});
}

// The records point to tree items and describe the listed rows, so they go together with the rows.
// With no row left, UpdateControls disables Play, Stop and Download.
void SoundLibraryDialog::ClearList() {
    list_->clear();
    records_.clear();
    UpdateControls();
}

// Several records can share one tree item, and the first match decides. Sounds loaded under the
// same item are thus taken to come from the same folder. Null means that nothing was listed under
// the item.
const SoundLibraryDialog::FolderRecord* SoundLibraryDialog::FindFolderRecord(
    const QTreeWidgetItem* item) const {
    for (const FolderRecord& record : records_) {
        if (record.item == item) return &record;
    }
    return nullptr;
}

void SoundLibraryDialog::SelectFolderItem(QTreeWidgetItem* item) {
    ClearList();
    time_->setText(FormatPlayTime(0));
    status_->clear();
    // The flag is used up by this one selection, whichever way the method ends. Open relies on
    // that when it selects the stored subfolder next.
    const bool first = firstSelection_;
    firstSelection_ = false;
    // An item with children has been loaded before, and loading it again would insert its
    // subfolders a second time.
    if (item->childCount() > 0 || first) return;
    LoadLibraryFolder(CoreText(item->data(0, kFolderPathRole).toString()), item);
}

QTreeWidgetItem* SoundLibraryDialog::SelectedRow() const {
    QTreeWidgetItem* row = list_ ? list_->currentItem() : nullptr;
    // A row can stay current after Ctrl+click has deselected it; such a row does not count.
    return row && row->isSelected() ? row : nullptr;
}

// Fetches the selected sound's MP3, from the cache if it is there, and starts it on the player. A
// cancelled or failed fetch ends quietly without playing.
void SoundLibraryDialog::Preview() {
    QTreeWidgetItem* row = SelectedRow();
    if (!row) return;
    status_->setText(Tr("SoundLibraryDialog", "Downloading "));
    const FolderRecord* record = FindFolderRecord(tree_->currentItem());
    if (!record) return;
    // Copied because the fetch uses both by reference while the progress window processes events,
    // and `record` points into records_, which ClearList empties.
    const std::u16string folder = record->folder;
    const std::u16string name = CoreText(row->text(0));

    std::error_code error;
    // With the error_code overload a file that can't be examined does not throw; it counts as not
    // cached and is fetched in the progress window.
    const bool cached = std::filesystem::is_regular_file(library_.Layout().PreviewMp3File(folder, name), error);
    const QString file = QtText(Utf16FromPath(library_.Layout().ScrambledPreviewFile(folder, name).filename()));
    const SoundLibrary& library = library_;
    const PreviewFile preview = FetchCachedOrInProgressWindow<PreviewFile>(
        cached, Window(), CoreShown(kDownloadingFileCaption), file,
        [&library, &folder, &name](TaskControl& task) { return library.FetchPreview(task, folder, name); });
    if (preview.result != TaskResult::kOk) return;
    status_->setText(QtText(name));
    // The button goes down only once playing has begun; OnPlayStopped lets it up again.
    if (PlayPreview(player_, preview.mp3)) play_->setChecked(true);
}

void SoundLibraryDialog::StopPreview() { player_.Stop(); }

// Success stores the WAV's path and closes the window, while a failure is reported and leaves it
// open for another try.
void SoundLibraryDialog::Download() {
    QTreeWidgetItem* row = SelectedRow();
    if (!row) return;
    const FolderRecord* record = FindFolderRecord(tree_->currentItem());
    if (!record) return;
    const std::u16string folder = record->folder;
    const std::u16string name = CoreText(row->text(0));

    const SoundLibrary& library = library_;
    const SoundDownload download = FetchCachedOrInProgressWindow<SoundDownload>(
        library_.IsDownloaded(folder, name), Window(), CoreShown(kDownloadingCaption), QtText(name),
        [&library, &folder, &name](TaskControl& task) { return library.DownloadSound(task, folder, name); });
    // Must come before the next test, which would otherwise report the user's own Cancel as an
    // error.
    if (download.result == TaskResult::kCancelled) return;
    if (download.result != TaskResult::kOk) {
        Report(kDownloadErrorTitle, download.diskFull ? kCacheFullText : kDownloadErrorText);
        return;
    }
    row->setText(kDownloadedColumn, CoreShown(download.reDownloaded ? kReDownloadedText : kDownloadedText));
    // Stored before the window is asked to close, because Run returns this path afterwards.
    resultPath_ = download.wav;
    SendCommand(kIdCancel);
}

// The position is relative to the list's viewport, hence the mapping through it. The "F5" after
// the tab is just text in the menu; the key itself is handled by PreviewKeys.
void SoundLibraryDialog::ShowListMenu(const QPoint& position) {
    QMenu menu(list_);
    QAction* download = menu.addAction(Tr("SoundLibraryDialog", "Download"));
    download->setEnabled(!list_->selectedItems().isEmpty());
    QAction* refresh = menu.addAction(Tr("SoundLibraryDialog", "Refresh\tF5"));
    QAction* chosen = menu.exec(list_->viewport()->mapToGlobal(position));
    // Dismissing the menu gives null, which matches neither action.
    if (chosen == download) SendCommand(kDownload);
    if (chosen == refresh) SendCommand(kRefresh);
}

void SoundLibraryDialog::Report(std::u16string_view title, std::u16string_view text) {
    // SetMessageReport may have stored an empty function, and calling that would throw.
    if (messageReport_) messageReport_(Window(), CoreShown(title), CoreShown(text));
}

// Play and Stop need exactly one selected row, Download at least one: with three rows selected
// only Download is enabled, and it fetches the current row. Does nothing while the list does not
// exist.
void SoundLibraryDialog::UpdateControls() {
    if (!list_) return;
    const qsizetype selected = list_->selectedItems().size();
    play_->setEnabled(selected == 1);
    stop_->setEnabled(selected == 1);
    download_->setEnabled(selected >= 1);
}

void SoundLibraryDialog::OnCommand(int id, int) {
    switch (id) {
        case kOpen: Open(); break;
        case kPlay:
            // A click toggles the checkable button; its state follows the player instead.
            play_->setChecked(player_.IsPlaying());
            // Space and the double click send kPlay without going through the button, so its
            // disabled state has to be checked here.
            if (play_->isEnabled()) Preview();
            break;
        case kStop: StopPreview(); break;
        case kDownload: Download(); break;
        case kRefresh: Refresh(); break;
        default: break;
    }
}

// Called from OnDestroy while the controls still exist, as it reads the placement, the row and the
// tree's current item from them.
void SoundLibraryDialog::Close() {
    if (player_.IsPlaying()) player_.Stop();
    // The player outlives this dialog and would otherwise go on calling an object that is gone.
    player_.SetListener(nullptr, 0);

    SavePlacement(QtText(kStockDialogSubkey));
    // A window that never showed a library has no selection worth keeping.
    if (!browsing_) return;
    QTreeWidgetItem* row = SelectedRow();
    WriteSetting(kCurIndexSetting, row ? list_->indexOfTopLevelItem(row) : -1);
    // Stores names by depth. For "classic" under "music" under the root, the selection is
    // "classic" and the folder "music". For "music" itself, the folder is "music" and the old
    // selection is overwritten, so that the next Open does not go on to a subfolder from an
    // earlier run. With the root current, both settings keep their values.
    if (QTreeWidgetItem* item = tree_->currentItem()) {
        QTreeWidgetItem* parent = item->parent();
        QTreeWidgetItem* grandparent = parent ? parent->parent() : nullptr;
        if (grandparent) {
            WriteSetting(kCurrentSelectionSetting, CoreText(item->text(0)));
            WriteSetting(kCurrentFolderSetting, CoreText(parent->text(0)));
        } else if (parent) {
            WriteSetting(kCurrentFolderSetting, CoreText(item->text(0)));
            WriteSetting(kCurrentSelectionSetting, u"");
        }
    }
}

// Close comes first because it needs the window, and the key handler is detached because keys_ is
// a member of this object. The base class does its part last.
void SoundLibraryDialog::OnDestroy() {
    Close();
    SetKeyHandler(nullptr);
    LDialog::OnDestroy();
}

void SoundLibraryDialog::OnHelp() { OpenHelpTopic(u"soundlibrary"); }

// The player's callbacks test their widgets first, since the QPointers are null once the window's
// controls are gone. The cookie is ignored: this dialog registers as listener just once per
// window, with 0.
void SoundLibraryDialog::OnPlayStopped(std::int32_t) {
    if (meter_) meter_->Reset();
    if (play_) play_->setChecked(false);
}

void SoundLibraryDialog::OnPlayPosition(std::int32_t milliseconds, std::int32_t) {
    if (time_) time_->setText(FormatPlayTime(milliseconds));
}

void SoundLibraryDialog::OnPlayLevels(const LevelRecord& levels, std::int32_t) {
    if (meter_) meter_->SetLevels(levels);
}

// Builds a new dialog for each call, so flags such as `openStarted_` begin unset; what carries
// over between runs is in the settings.
std::filesystem::path RunSoundLibrary(QWidget* owner, LSoundPlayer& player) {
    SoundLibraryDialog dialog(SoundLibrary::FromSettings(), player);
    return dialog.Run(owner);
}

}  // namespace tactivo
