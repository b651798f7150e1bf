#pragma once

#include <QLocale>

#include "ui/presets/record_list_window.h"

namespace tactivo {

// The stored presets, for the main window's "Load": Name, Tempo, Measure, Subdiv, sorted by
// the user's choice of column (Tempo as numbers); Edit opens the preset dialog.
class PresetListWindow : public RecordListWindow {
public:
    static constexpr IntSetting kSortColumnSetting{kSettingsSubkey, u"PresetListWindow", 0};
    static constexpr BoolSetting kAscendingSetting{kSettingsSubkey, u"PresetListWindowAscend", true};
    static constexpr char16_t kPlacementSubkey[] = u"PresetList";
    static constexpr int kTempoColumn = 1;

    explicit PresetListWindow(QLocale locale = QLocale());
    ~PresetListWindow() override;

    void OnInitDialog() override;
    void OnDestroy() override;

protected:
    QStringList RowTexts(const RecordFile& record) const override;
    void RunEditor(const RecordFile& record) override;
};

}  // namespace tactivo
