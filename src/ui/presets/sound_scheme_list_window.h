#pragma once

#include <QLocale>

#include "ui/presets/record_list_window.h"

namespace tactivo {

// The stored sound schemes, for "Load..." on the options' Sound page: their names only; Edit
// opens the sound scheme dialog. Its menu, toolbar and questions are the preset list's.
class SoundSchemeListWindow : public RecordListWindow {
public:
    // The colon belongs to the names: they were stored so and must stay readable.
    static constexpr IntSetting kSortColumnSetting{kSettingsSubkey, u"SoundSchemeListWindow:", 0};
    static constexpr BoolSetting kAscendingSetting{kSettingsSubkey, u"SoundSchemeListWindow:Ascend",
                                                   true};
    static constexpr char16_t kPlacementSubkey[] = u"SoundSchemeList";

    explicit SoundSchemeListWindow(QLocale locale = QLocale());
    ~SoundSchemeListWindow() override;

    void OnInitDialog() override;
    void OnDestroy() override;

protected:
    QStringList RowTexts(const RecordFile& record) const override;
    void RunEditor(const RecordFile& record) override;
};

}  // namespace tactivo
