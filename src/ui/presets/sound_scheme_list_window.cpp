/*
 * Fits the general record list to sound schemes: it supplies the folder, columns, row texts and
 * editor, and keeps the sort order in the settings from one opening to the next.
 */
#include "ui/presets/sound_scheme_list_window.h"

#include "presets/record_names.h"
#include "settings/data_folder.h"
#include "settings/record_file.h"
#include "ui/framework/qt_text.h"
#include "ui/presets/sound_scheme_dialog.h"

namespace tactivo {

namespace {

std::vector<ColumnSpec> SchemeColumns() {
    return {
        {Tr("SoundSchemeListWindow", "Name"), 20, Qt::AlignLeft, true},
        {Tr("SoundSchemeListWindow", "ID"), 0, Qt::AlignLeft, false},
    };
}

}  // namespace

SoundSchemeListWindow::SoundSchemeListWindow(QLocale locale)
    : RecordListWindow(kSoundSchemeFolder, QString::fromUtf16(kPlacementSubkey), SchemeColumns(),
                       SchemeWords(), std::move(locale)) {}

// Called here and not left to the base, because virtual calls made from a base destructor no
// longer reach this class's overrides.
SoundSchemeListWindow::~SoundSchemeListWindow() { DestroyWindow(); }

void SoundSchemeListWindow::OnInitDialog() {
    RecordListWindow::OnInitDialog();
    Window()->setWindowTitle(Tr("SoundSchemeListWindow", "Sound Scheme"));
    // The sort state is loaded before the first Refresh, so the rows are first listed with the
    // stored order already known.
    LoadSortState(kSortColumnSetting, kAscendingSetting);
    Refresh();
}

void SoundSchemeListWindow::OnDestroy() {
    SaveSortState(kSortColumnSetting, kAscendingSetting);
    RecordListWindow::OnDestroy();
}

// The texts follow the order of SchemeColumns: the scheme's name, then the record's own name under
// ID.
QStringList SoundSchemeListWindow::RowTexts(const RecordFile& record) const {
    return {QtText(record.GetText(kRecordNameKey)), QtText(record.Name())};
}

void SoundSchemeListWindow::RunEditor(const RecordFile& record) {
    SoundSchemeDialog dialog(record.GetText(kRecordNameKey));
    dialog.Run(Window());
}

}  // namespace tactivo
