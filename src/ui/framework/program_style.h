#pragma once

#include <QProxyStyle>

namespace tactivo {

// The program's look on top of the platform's style: buttons of dialog button boxes and
// message boxes carry no stock icons (OK next to a plain Home Page button looked stray).
class ProgramStyle : public QProxyStyle {
public:
    // Over the platform's style, or over `base` (the style takes it over).
    ProgramStyle();
    explicit ProgramStyle(QStyle* base);

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
};

// Puts the program's style on the application; before the first window.
void UseProgramStyle();

}  // namespace tactivo
