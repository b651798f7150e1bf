/*
 * Turns off the icons in dialog button boxes by answering one style hint with 0; other hints go on
 * to the proxied style.
 */
#include "ui/framework/program_style.h"

#include <QApplication>

namespace tactivo {

ProgramStyle::ProgramStyle() = default;

ProgramStyle::ProgramStyle(QStyle* base) : QProxyStyle(base) {}

int ProgramStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                            QStyleHintReturn* returnData) const {
    if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

// QApplication takes ownership of the style.
void UseProgramStyle() { QApplication::setStyle(new ProgramStyle); }

}  // namespace tactivo
