#pragma once

#include "ui/framework/l_dialog.h"

namespace tactivo {

// "About Tactivo": the program's mark, name, version, maker, licence line and, when the
// machine names one, the distributor. Opened modally by the frame command 9090.
class LAboutBox : public LDialog {
public:
    void OnInitDialog() override;
    void OnCommand(int id, int code) override;
};

void ShowAboutBox(QWidget* owner);

}  // namespace tactivo
