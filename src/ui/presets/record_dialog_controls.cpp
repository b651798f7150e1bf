/*
 * Builds the standard controls of the record dialogs. Each helper creates a Qt widget under the
 * dialog's client area, sets its behaviour, and lets Place give it an id and a pixel rectangle.
 * The button row is built from the single-button helper, so its buttons get the same command
 * binding as any other.
 */
#include "ui/presets/record_dialog_controls.h"

#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "base/text_limits.h"
#include "ui/framework/command_bridge.h"
#include "ui/framework/l_dialog.h"
#include "ui/framework/qt_text.h"

namespace tactivo {
namespace {

constexpr int kMarginDlu = 7;
constexpr int kButtonWidthDlu = 50;
constexpr int kButtonHeightDlu = 14;
constexpr int kButtonGapDlu = 4;
// Longest text the name and path fields take.
constexpr int kFieldMaxChars = static_cast<int>(kMaxTextChars);

// Converts through the dialog's own units, so the same template numbers follow that dialog's
// scale.
QRect Pixels(const LDialog& dialog, const QRect& units) {
    return dialog.Units().Rect(units.x(), units.y(), units.width(), units.height());
}

// Being a template, it returns the control with its own type, so callers can place and return it
// in one step.
template <class Control>
Control* Place(LDialog& dialog, Control* control, int id, const QRect& units) {
    SetControlId(*control, id);
    control->setGeometry(Pixels(dialog, units));
    return control;
}

}  // namespace

QLabel* AddLabel(LDialog& dialog, int id, const QString& text, const QRect& units) {
    // The client area becomes the parent and so the owner; callers must not delete the returned
    // pointer. This holds for the other controls too.
    auto* label = new QLabel(text, dialog.Client());
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return Place(dialog, label, id, units);
}

QLineEdit* AddEdit(LDialog& dialog, int id, const QRect& units) {
    auto* edit = new QLineEdit(dialog.Client());
    // The limit applies to each edit field made here, including those that take numbers.
    edit->setMaxLength(kFieldMaxChars);
    return Place(dialog, edit, id, units);
}

QComboBox* AddList(LDialog& dialog, int id, const QRect& units) {
    auto* list = new QComboBox(dialog.Client());
    list->setEditable(false);
    // Longer lists scroll.
    list->setMaxVisibleItems(12);
    Place(dialog, list, id, units);
    // A drop-down list keeps the height its font needs.
    list->resize(list->width(), std::max(list->height(), list->sizeHint().height()));
    return list;
}

QFrame* AddSeparator(LDialog& dialog, int id, const QRect& units) {
    auto* line = new QFrame(dialog.Client());
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    Place(dialog, line, id, units);
    // The line is 2 pixels high whatever height the rectangle asked for; only its position and
    // width are kept.
    line->resize(line->width(), 2);
    return line;
}

QPushButton* AddButton(LDialog& dialog, int id, const QString& text, const QRect& units) {
    auto* button = new QPushButton(text, dialog.Client());
    // Inside a QDialog a push button is auto-default and would take over the Enter key when
    // focused. Turning that off leaves Enter to the button made default explicitly.
    button->setAutoDefault(false);
    BindCommand(dialog, button, id);
    return Place(dialog, button, id, units);
}

void AddDialogButtons(LDialog& dialog, int widthDlu, int top) {
    // The texts are only marked for translation here; TrText looks them up when the buttons are
    // made, in the same context.
    const struct {
        int id;
        const char* text;
    } buttons[] = {{kIdOk, QT_TRANSLATE_NOOP("RecordDialogControls", "OK")},
                   {kIdCancel, QT_TRANSLATE_NOOP("RecordDialogControls", "Cancel")},
                   {kIdHelp, QT_TRANSLATE_NOOP("RecordDialogControls", "Help")}};
    // Counted back from the right margin: for a width of 240 this is 240 - 7 - 150 - 8 = 75. The
    // buttons then start at 75, 129 and 183, and the last ends at 233, 7 units from the edge. A
    // fourth button would need the 3 and the 2 raised.
    int left = widthDlu - kMarginDlu - 3 * kButtonWidthDlu - 2 * kButtonGapDlu;
    for (const auto& b : buttons) {
        QPushButton* button = AddButton(dialog, b.id, TrText("RecordDialogControls", b.text),
                                        QRect(left, top, kButtonWidthDlu, kButtonHeightDlu));
        if (b.id == kIdOk) button->setDefault(true);
        left += kButtonWidthDlu + kButtonGapDlu;
    }
}

void FixDialogSize(LDialog& dialog, int widthDlu, int heightDlu) {
    dialog.Window()->setFixedSize(dialog.Units().Size(widthDlu, heightDlu));
}

}  // namespace tactivo
