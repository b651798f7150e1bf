#pragma once

#include <QtGlobal>

#include <QPointer>
#include <QString>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "audio/sound_player.h"
#include "settings/setting.h"
#include "soundlibrary/sound_library.h"
#include "ui/framework/key_handler.h"
#include "ui/framework/l_dialog.h"

class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tactivo {

class LevelMeter;

// Ids of the library window's controls and commands.
namespace soundlibrary {
inline constexpr int kFolderTree = 105;
inline constexpr int kSoundList = 106;
inline constexpr int kPlay = 108;
inline constexpr int kStop = 111;
inline constexpr int kDownload = 114;
inline constexpr int kPreviewGroup = 115;
inline constexpr int kTimeDisplay = 116;
inline constexpr int kStatusText = 117;
inline constexpr int kLevelMeter = 118;
// Posted once the window exists: the first load.
inline constexpr int kOpen = 1100;
inline constexpr int kRefresh = 1101;  // fetches the current folder's index again
}  // namespace soundlibrary

// The window's state and placement between runs.
inline constexpr std::u16string_view kStockDialogSubkey = u"StockDialog";
inline constexpr IntSetting kCurIndexSetting{kStockDialogSubkey, u"CurIndex", 0};
inline constexpr TextSetting kCurrentFolderSetting{kStockDialogSubkey, u"CurrentFolder", u"music"};
inline constexpr TextSetting kCurrentSelectionSetting{kStockDialogSubkey, u"CurrentSelection",
                                                      u"classic"};

// The sound list's columns, with their widths in average character widths.
struct SoundListColumn {
    const char* title;
    int widthChars;
};
inline constexpr SoundListColumn kSoundListColumns[] = {
    {QT_TRANSLATE_NOOP("SoundLibraryDialog", "Name"), 33},     {QT_TRANSLATE_NOOP("SoundLibraryDialog", "Length"), 7},     {QT_TRANSLATE_NOOP("SoundLibraryDialog", "Size (MB)"), 7},
    {QT_TRANSLATE_NOOP("SoundLibraryDialog", "Composer"), 12}, {QT_TRANSLATE_NOOP("SoundLibraryDialog", "Publisher"), 12}, {QT_TRANSLATE_NOOP("SoundLibraryDialog", "Downloaded"), 12},
};
inline constexpr int kDownloadedColumn = 5;

// A play position as the time display shows it: "h:mm:ss.t", rounded to the nearest tenth.
QString FormatPlayTime(std::int32_t milliseconds);

// "Orvalle Sound Library": browses a library's folders, previews its sounds on a borrowed
// player and downloads one as a WAV file.
//
// Lifecycle: constructed by its caller with the library and a player; Run shows it modally,
// which installs the window as the player's listener and posts the first load; closing stops
// the player, gives it back its quiet listener and stores the selection. Each fetch runs on a
// worker inside a modal progress window. UI thread only.
class SoundLibraryDialog : public LDialog, public SoundPlayerEvents {
public:
    // How a message box is shown; replaceable so that tests never block on one.
    using MessageReport =
        std::function<void(QWidget* parent, const QString& title, const QString& text)>;

    SoundLibraryDialog(SoundLibrary library, LSoundPlayer& player);
    ~SoundLibraryDialog() override;

    // Runs the window modally over owner; the cached WAV of the last download, or empty.
    std::filesystem::path Run(QWidget* owner);

    void SetMessageReport(MessageReport report) { messageReport_ = std::move(report); }

    // The folder walk into the tree below parent and into the list, in its progress window.
    TaskResult LoadLibraryFolder(const std::u16string& folder, QTreeWidgetItem* parent,
                                 LoadMode mode = LoadMode::kUseCache);
    // The current folder's index fetched again, its folders and sounds listed anew.
    void Refresh();
    // The list shows the folder's sounds (fetched unless its index is cached).
    void SelectFolderItem(QTreeWidgetItem* item);
    void Preview();
    void StopPreview();
    void Download();

    // The controls, for tests.
    QTreeWidget* FolderTree() const;
    QTreeWidget* SoundList() const;
    QLabel* TimeDisplay() const;
    QLabel* StatusText() const;
    LevelMeter* Meter() const;
    QPushButton* PlayButton() const;
    QPushButton* StopButton() const;
    QPushButton* DownloadButton() const;
    const std::filesystem::path& ResultPath() const { return resultPath_; }
    // The first load has run (the window stays open only when it succeeded).
    bool IsOpened() const { return opened_; }
    const SoundLibrary& Library() const { return library_; }

    // LDialog
    void OnInitDialog() override;
    void OnDestroy() override;
    void OnHelp() override;
    void UpdateControls() override;
    void OnCommand(int id, int code) override;

    // SoundPlayerEvents
    void OnPlayStopped(std::int32_t cookie) override;
    void OnPlayPosition(std::int32_t milliseconds, std::int32_t cookie) override;
    void OnPlayLevels(const LevelRecord& levels, std::int32_t cookie) override;

private:
    // The tree item a sound row was loaded under, and the folder it came from.
    struct FolderRecord {
        QTreeWidgetItem* item;
        std::u16string folder;
    };

    // Space plays the selected sound; F5 refreshes the folder.
    class PreviewKeys : public LKeyHandler {
    public:
        explicit PreviewKeys(SoundLibraryDialog& dialog) : dialog_(dialog) {}
        bool OnKeyDown(KeyCode key) override;

    private:
        SoundLibraryDialog& dialog_;
    };

    // The window: the folder tree and the sound list side by side, the preview group below
    // them, and the buttons at the bottom.
    void BuildControls();
    void BuildFolderTree(QWidget* parent);
    void BuildSoundList(QWidget* parent);
    void BuildPreviewGroup();
    QHBoxLayout* BuildButtons();
    void Open();
    void Close();
    void AddFolderItem(QTreeWidgetItem* parent, const std::u16string& name,
                       const std::u16string& path);
    void AddSoundRow(QTreeWidgetItem* parent, const LibrarySound& sound);
    void ClearList();
    const FolderRecord* FindFolderRecord(const QTreeWidgetItem* item) const;
    // The row Preview and Download act on: the current one, when selected.
    QTreeWidgetItem* SelectedRow() const;
    void ShowListMenu(const QPoint& position);
    void Report(std::u16string_view title, std::u16string_view text);

    SoundLibrary library_;
    LSoundPlayer& player_;
    PreviewKeys keys_{*this};
    MessageReport messageReport_;

    std::vector<FolderRecord> records_;
    QTreeWidgetItem* folderItem_ = nullptr;     // found for CurrentFolder while loading
    QTreeWidgetItem* selectionItem_ = nullptr;  // found for CurrentSelection
    std::u16string storedFolder_;
    std::u16string storedSelection_;
    bool firstSelection_ = true;
    bool opening_ = false;
    bool openStarted_ = false;
    bool opened_ = false;
    bool browsing_ = false;  // the first load succeeded
    std::filesystem::path resultPath_;

    QPointer<QTreeWidget> tree_;
    QPointer<QTreeWidget> list_;
    QPointer<QGroupBox> previewGroup_;
    QPointer<QPushButton> play_;
    QPointer<QPushButton> stop_;
    QPointer<QLabel> time_;
    QPointer<QLabel> status_;
    QPointer<LevelMeter> meter_;
    QPointer<QPushButton> download_;
};

// The main window's command: runs the library on `player` and returns the downloaded WAV, if any.
std::filesystem::path RunSoundLibrary(QWidget* owner, LSoundPlayer& player);

}  // namespace tactivo
