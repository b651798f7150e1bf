#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "ui/framework/l_dialog.h"

class QAbstractButton;
class QAbstractItemView;
class QAction;
class QComboBox;
class QLineEdit;

namespace tactivo {

// The one place where Qt's signals become the windows' commands. Each Bind gives the
// control its id (see LDialog::Control) and sends kCommand with that id and the
// notification code to the dialog whose window holds the control, when the user acts:
//   buttons, actions        code 0 on click or trigger
//   line edits              code 0x300 on every change of the text, also by the program
//   combo boxes             code 1 when the user picks an entry (not when the program does)
//   item views              kNotify with kNotifyItemChanged per row whose selection changed
//                           (bind after the view has its model)
// Nothing is sent once the dialog's window is gone.
void SetControlId(QWidget& control, int id);
// The control's id; -1 if it has none.
int ControlId(const QWidget& control);
QWidget* FindControl(const QWidget& root, int id);

void BindCommand(LDialog& dialog, QAbstractButton* button, int id);
// The action's command goes to the dialog's window, which must exist.
void BindCommand(LDialog& dialog, QAction* action, int id);
void BindCommand(LDialog& dialog, QLineEdit* edit, int id);
void BindCommand(LDialog& dialog, QComboBox* combo, int id);
void BindNotify(LDialog& dialog, QAbstractItemView* view, int id);

// The command id an action was bound to; -1 if none.
int ActionCommand(const QAction& action);

// For controls of our own: signal becomes kCommand(id, code) from control.
template <typename Control, typename Signal>
void BindCommandSignal(Control* control, Signal signal, int id, int code) {
    SetControlId(*control, id);
    QObject::connect(control, signal, control, [control, id, code] {
        if (LDialog* dialog = LDialog::FromWidget(control)) dialog->SendCommand(id, code, control);
    });
}

}  // namespace tactivo
