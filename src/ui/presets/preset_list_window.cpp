#include "ui/presets/preset_list_window.h"

#include "engine/rhythm_tables.h"
#include "presets/preset_record.h"
#include "presets/record_names.h"
#include "settings/data_folder.h"
#include "settings/record_file.h"
#include "ui/framework/core_texts.h"
#include "ui/framework/qt_text.h"
#include "ui/presets/preset_dialog.h"

namespace tactivo {

namespace {

std::vector<ColumnSpec> PresetColumns() {
    return {
        {Tr("PresetListWindow", "Name"), 12, Qt::AlignLeft, true},
        {Tr("PresetListWindow", "Tempo"), 12, Qt::AlignLeft, false},
        {Tr("PresetListWindow", "Measure"), 12, Qt::AlignLeft, false},
        {Tr("PresetListWindow", "Subdiv"), 12, Qt::AlignLeft, false},
        // Summaries run long: it shares the spare width with the name, from a narrow start so
        // that the list opens without a scroll bar.
        {Tr("PresetListWindow", "Practice"), 8, Qt::AlignLeft, true},
        {Tr("PresetListWindow", "ID"), 0, Qt::AlignLeft, false},
    };
}

// A table's name for an index; a hand-edited index outside the table shows as stored, in
// brackets, so that the row is still recognisable.
QString TableEntryText(std::u16string_view name, std::int32_t index, std::int32_t count) {
    if (index < 0 || index >= count) return QStringLiteral("[%1]").arg(index);
    return CoreShown(name);
}

}  // namespace

PresetListWindow::PresetListWindow(QLocale locale)
    : RecordListWindow(kUserPresetFolder, QString::fromUtf16(kPlacementSubkey), PresetColumns(),
                       PresetWords(), std::move(locale)) {}

PresetListWindow::~PresetListWindow() { DestroyWindow(); }

void PresetListWindow::OnInitDialog() {
    RecordListWindow::OnInitDialog();
    Window()->setWindowTitle(Tr("PresetListWindow", "Preset"));
    LoadSortState(kSortColumnSetting, kAscendingSetting);
    MarkNumericColumn(kTempoColumn);
    Refresh();
}

void PresetListWindow::OnDestroy() {
    SaveSortState(kSortColumnSetting, kAscendingSetting);
    RecordListWindow::OnDestroy();
}

QStringList PresetListWindow::RowTexts(const RecordFile& record) const {
    const PresetValues values = ReadPresetValues(record);
    return {
        QtText(record.GetText(kRecordNameKey)),
        QString::number(values.tempo),
        TableEntryText(MeasureName(values.measureIndex), values.measureIndex, kMeasureCount),
        TableEntryText(SubdivisionName(values.subdivisionIndex), values.subdivisionIndex,
                       kSubdivisionCount),
        CoreShown(PresetPracticeSummary(values)),
        QtText(record.Name()),
    };
}

void PresetListWindow::RunEditor(const RecordFile& record) {
    PresetDialog dialog(record.GetText(kRecordNameKey), ReadPresetValues(record));
    dialog.Run(Window());
}

}  // namespace tactivo
