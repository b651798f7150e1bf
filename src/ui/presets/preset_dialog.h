#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <cstdint>
#include <string>
#include <string_view>

#include "presets/preset_record.h"
#include "ui/framework/l_dialog.h"

namespace tactivo {

// "Add/Change preset": names the given rhythm as a new preset (old name empty) or changes the
// preset of the old name. OK checks the entry and stores it; a refusal is shown at its field
// and the dialog stays open. One modal run, on the UI thread.
class PresetDialog : public LDialog {
public:
    static constexpr int kTemplateId = 44;
    static constexpr int kWidthDlu = 240;
    static constexpr int kHeightDlu = 100;
    // Control ids.
    static constexpr int kNameEdit = 101;
    static constexpr int kNameLabel = 102;
    static constexpr int kTempoEdit = 103;
    static constexpr int kTempoLabel = 104;
    static constexpr int kMeasureList = 105;
    static constexpr int kMeasureLabel = 106;
    static constexpr int kSubdivisionList = 107;
    static constexpr int kSubdivisionLabel = 108;
    static constexpr int kSeparator = 109;

    PresetDialog(std::u16string_view oldName, const PresetValues& values);
    ~PresetDialog() override;

    // Runs modally over parent; true when it closed with OK.
    bool Run(QWidget* parent);

    // The rhythm shown at the start, the accepted one after OK.
    const PresetValues& Values() const { return values_; }
    // The record OK wrote; empty before, or when the preset being changed had gone.
    const std::u16string& RecordName() const { return recordName_; }

    QLineEdit* NameEdit() const { return name_; }
    QLineEdit* TempoEdit() const { return tempo_; }
    QComboBox* MeasureList() const { return measure_; }
    QComboBox* SubdivisionList() const { return subdivision_; }

    void OnInitDialog() override;
    bool OnOK() override;
    void OnHelp() override;

private:
    std::u16string oldName_;
    PresetValues values_;
    std::u16string recordName_;
    QPointer<QLineEdit> name_;
    QPointer<QLineEdit> tempo_;
    QPointer<QComboBox> measure_;
    QPointer<QComboBox> subdivision_;
};

}  // namespace tactivo
