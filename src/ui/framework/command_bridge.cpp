/*
 * Ties widgets and actions to dialogs by storing an id on each as a dynamic property and
 * connecting a lambda that sends the message. A control's lambda looks its dialog up when the
 * signal fires, so the control may be bound before it sits in its window. Widgets and actions keep
 * their ids under separate properties, read back by ControlId and ActionCommand.
 */
#include "ui/framework/command_bridge.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QDialog>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <set>

namespace tactivo {

namespace {
constexpr char kIdProperty[] = "tactivoControlId";
constexpr char kCommandProperty[] = "tactivoCommand";

// A selection lists one index per cell, so the set reduces it to rows in ascending order: a
// selected row of three columns gives one message, not three.
std::set<int> RowsOf(const QItemSelection& selection) {
    std::set<int> rows;
    for (const QModelIndex& index : selection.indexes()) rows.insert(index.row());
    return rows;
}

void SendRowChanges(QAbstractItemView* view, int id, const QItemSelection& rows, bool selected) {
    for (const int row : RowsOf(rows)) {
        // Looked up again for each row, since the receiver of the last message may have closed the
        // dialog.
        LDialog* dialog = LDialog::FromWidget(view);
        if (!dialog) return;
        NotifyInfo info{id, kNotifyItemChanged, view, row, selected};
        // info lives on this stack frame, so a receiver must copy what it wants to keep after
        // SendMessage returns.
        dialog->SendMessage(msg::kNotify, static_cast<WordParam>(id),
                            reinterpret_cast<LongParam>(&info));
    }
}
}  // namespace

void SetControlId(QWidget& control, int id) { control.setProperty(kIdProperty, id); }

int ControlId(const QWidget& control) {
    const QVariant v = control.property(kIdProperty);
    return v.isValid() ? v.toInt() : -1;
}

QWidget* FindControl(const QWidget& root, int id) {
    for (QWidget* w : root.findChildren<QWidget*>()) {
        if (ControlId(*w) == id) return w;
    }
    return nullptr;
}

void BindCommand(LDialog&, QAbstractButton* button, int id) {
    BindCommandSignal(button, &QAbstractButton::clicked, id, kCodeClicked);
}

void BindCommand(LDialog& dialog, QAction* action, int id) {
    action->setProperty(kCommandProperty, id);
    // The action may outlive the window; QPointer turns null when the window is deleted.
    QPointer<QWidget> window(dialog.Window());
    QObject::connect(action, &QAction::triggered, action, [window, id] {
        if (LDialog* d = LDialog::FromWidget(window)) d->SendCommand(id, kCodeClicked);
    });
}

void BindCommand(LDialog&, QLineEdit* edit, int id) {
    BindCommandSignal(edit, &QLineEdit::textChanged, id, kCodeEditChange);
}

void BindCommand(LDialog&, QComboBox* combo, int id) {
    BindCommandSignal(combo, &QComboBox::activated, id, kCodeSelChange);
}

void BindNotify(LDialog&, QAbstractItemView* view, int id) {
    SetControlId(*view, id);
    QItemSelectionModel* model = view->selectionModel();
    if (!model) return;
    QObject::connect(model, &QItemSelectionModel::selectionChanged, view,
                     [view, id](const QItemSelection& selected, const QItemSelection& deselected) {
                         // Rows losing their selection first, as a list reports them.
                         SendRowChanges(view, id, deselected, false);
                         SendRowChanges(view, id, selected, true);
                     });
}

int ActionCommand(const QAction& action) {
    const QVariant v = action.property(kCommandProperty);
    return v.isValid() ? v.toInt() : -1;
}

}  // namespace tactivo
