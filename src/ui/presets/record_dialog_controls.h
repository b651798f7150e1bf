#pragma once

#include <QString>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRect;
class QWidget;

namespace tactivo {

class LDialog;

// The controls the preset and sound scheme dialogs are made of, each placed at its rectangle
// in dialog units and given its id.
QLabel* AddLabel(LDialog& dialog, int id, const QString& text, const QRect& units);
QLineEdit* AddEdit(LDialog& dialog, int id, const QRect& units);
QComboBox* AddList(LDialog& dialog, int id, const QRect& units);
QFrame* AddSeparator(LDialog& dialog, int id, const QRect& units);
QPushButton* AddButton(LDialog& dialog, int id, const QString& text, const QRect& units);
// OK (default), Cancel and Help in a row along the bottom, right-aligned, at top (units).
void AddDialogButtons(LDialog& dialog, int widthDlu, int top);
// The window's size, fixed, from the template's size in dialog units.
void FixDialogSize(LDialog& dialog, int widthDlu, int heightDlu);

}  // namespace tactivo
