#pragma once

#include "ui/framework/l_dialog.h"

namespace tactivo {

// "Orvalle Software Suite": the maker's audio programs, each with a button that starts it
// or offers its web page. Opened modally by the frame command 98.
class LSuiteDialog : public LDialog {
public:
    void OnInitDialog() override;
    void OnCommand(int id, int code) override;
};

void ShowSuiteDialog(QWidget* owner);

}  // namespace tactivo
