#pragma once

#include <QLineEdit>
#include <QPointer>
#include <string>
#include <string_view>

#include "ui/framework/l_dialog.h"

namespace tactivo {

// "Save/Change sound scheme": stores the three sound fields under a name, as a new scheme (old
// name empty) or as the scheme of the old name, whose files it shows at the start. Browse
// fills a field with a file that passed the sound check; a path typed into a field passes the
// same check on Save (a stored path left as it was is kept, even when its file has gone).
// One modal run, on the UI thread.
class SoundSchemeDialog : public LDialog {
public:
    static constexpr int kTemplateId = 45;
    static constexpr int kWidthDlu = 240;
    static constexpr int kHeightDlu = 149;
    // Control ids.
    static constexpr int kNameLabel = 101;
    static constexpr int kNameEdit = 102;
    static constexpr int kAccentLabel = 103;
    static constexpr int kAccentEdit = 105;
    static constexpr int kAccentBrowse = 106;
    static constexpr int kBeatLabel = 107;
    static constexpr int kBeatEdit = 109;
    static constexpr int kBeatBrowse = 110;
    static constexpr int kClickLabel = 111;
    static constexpr int kClickEdit = 113;
    static constexpr int kClickBrowse = 114;
    static constexpr int kSeparator = 115;

    explicit SoundSchemeDialog(std::u16string_view oldName);
    ~SoundSchemeDialog() override;

    // Runs modally over parent; true when it closed with Save.
    bool Run(QWidget* parent);
    // The record Save wrote; empty before, or when the scheme being changed had gone.
    const std::u16string& RecordName() const { return recordName_; }

    QLineEdit* NameEdit() const { return name_; }
    QLineEdit* AccentEdit() const { return accent_; }
    QLineEdit* BeatEdit() const { return beat_; }
    QLineEdit* ClickEdit() const { return click_; }

    void OnInitDialog() override;
    bool OnOK() override;
    void OnHelp() override;
    void OnCommand(int id, int code) override;

private:
    // False, with the reason shown at the field, when a changed field names an unusable sound.
    bool TypedSoundsUsable();

    std::u16string oldName_;
    std::u16string shownFiles_[3];  // the fields' texts as the dialog opened
    std::u16string recordName_;
    QPointer<QLineEdit> name_;
    QPointer<QLineEdit> accent_;
    QPointer<QLineEdit> beat_;
    QPointer<QLineEdit> click_;
};

}  // namespace tactivo
