#include "ui/presets/sound_scheme_list_window.h"

#include "presets/record_names.h"
#include "settings/data_folder.h"
#include "settings/record_file.h"

namespace tactivo {

namespace {

std::vector<ColumnSpec> SchemeColumns() {
    return {
        {QStringLiteral("Name"), 20, Qt::AlignLeft, true},
        {QStringLiteral("ID"), 0, Qt::AlignLeft, false},
    };
}

QString Text(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

SoundSchemeListWindow::SoundSchemeListWindow(QLocale locale)
    : RecordListWindow(kSoundSchemeFolder, QString::fromUtf16(kPlacementSubkey), SchemeColumns(),
                       std::move(locale)) {}

SoundSchemeListWindow::~SoundSchemeListWindow() { DestroyWindow(); }

void SoundSchemeListWindow::OnInitDialog() {
    RecordListWindow::OnInitDialog();
    Window()->setWindowTitle(QStringLiteral("Sound Scheme"));
    LoadSortState(kSortColumnValue, kAscendingValue);
    Refresh();
}

void SoundSchemeListWindow::OnDestroy() {
    SaveSortState(kSortColumnValue, kAscendingValue);
    RecordListWindow::OnDestroy();
}

QStringList SoundSchemeListWindow::RowTexts(const RecordFile& record) const {
    return {Text(record.GetText(kRecordNameKey)), Text(record.Name())};
}

void SoundSchemeListWindow::RunEditor(const RecordFile&) {
    // The editing dialog arrives with the dialogs of the presets.
}

}  // namespace tactivo
