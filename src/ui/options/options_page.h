#pragma once

#include <QSize>

#include "ui/framework/l_dialog.h"

namespace tactivo {

// One page of the options sheet. The sheet makes the page's window inside its tab when the
// page is first shown (OnInitDialog runs then) and tells it when it is shown and left; at
// OK it asks OnOK of the pages that were shown, and only of those.
//
// Inside a page, Enter and Escape belong to the sheet (OK and Cancel), and OK and Cancel
// commands raised by the page itself are dropped; every other command goes to OnCommand.
// EndDialog hands its result to the sheet as a command. UI thread only.
class OptionsPage : public LDialog {
public:
    // sizeDlu: the page's size in dialog units.
    explicit OptionsPage(QSize sizeDlu);

    QSize SizeDlu() const { return sizeDlu_; }
    // Whether the page's window was made during this run of the sheet.
    bool WasShown() const { return shown_; }
    // Makes the page's window inside container and shows it; false if it exists already.
    bool Open(QWidget* container);

    virtual void OnPageShown();  // the sheet brought the page to the front
    virtual void OnPageLeft();   // another page came to the front

    void EndDialog(int result) override;

private:
    QSize sizeDlu_;
    bool shown_ = false;
};

}  // namespace tactivo
