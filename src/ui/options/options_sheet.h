#pragma once

#include <QPointer>
#include <array>

#include "ui/framework/l_dialog.h"
#include "ui/options/general_page.h"
#include "ui/options/sound_page.h"
#include "ui/options/studio_page.h"

class QTabWidget;

namespace tactivo {

class MetronomeEngine;

// "Tactivo Options": the pages "General" (output device), "Sound" (the three sounds, their
// levels, schemes) and "Studio" (JACK and resampling) as tabs, with OK, Cancel and Help. A page's window is made when the page
// is first shown; OK applies the pages that were shown, so a page never opened stores nothing.
// Whichever way the sheet closes, the engine then reloads its sounds and levels.
//
// Lifecycle: one modal run (Run); the pages live as long as the sheet object. UI thread only.
class OptionsSheet : public LDialog {
public:
    enum PageIndex { kGeneralPage = 0, kSoundPage = 1, kStudioPage = 2 };
    static constexpr int kPageCount = 3;

    OptionsSheet(MetronomeEngine& engine, PageIndex startPage);
    ~OptionsSheet() override;

    // Shows the sheet modally over parent on the start page; after it has closed, the engine
    // reloads. The id of the button that closed it (1 OK, 2 Cancel).
    int Run(QWidget* parent);

    GeneralPage& General() { return general_; }
    SoundPage& Sound() { return sound_; }
    StudioPage& Studio() { return studio_; }
    QTabWidget* Tabs() const;
    // The page in front; -1 before the window exists.
    int CurrentPage() const { return current_; }
    void ShowPage(int index);

    // LDialog
    void OnInitDialog() override;
    bool OnOK() override;
    bool CanClose() override;
    void OnHelp() override;

private:
    OptionsPage& Page(int index);
    void PageChanged(int index);

    MetronomeEngine& engine_;
    PageIndex startPage_;
    GeneralPage general_;
    SoundPage sound_;
    StudioPage studio_;
    QPointer<QTabWidget> tabs_;
    std::array<QPointer<QWidget>, kPageCount> containers_;
    int current_ = -1;
};

// Runs the options sheet over parent on the given page.
int ShowOptionsSheet(QWidget* parent, OptionsSheet::PageIndex startPage, MetronomeEngine& engine);

}  // namespace tactivo
