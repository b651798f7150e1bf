#pragma once

class QString;
class QWidget;

namespace tactivo {

// Screen readers need a name for every control. Windows get them here rather than one by one,
// so that every window built on the framework has them: each control the keyboard reaches and
// each slider or view that has no accessible name gets the first of
//   its own caption (a button's text, without the "&" of its mnemonic; a caption that several
//   buttons share gets the label of the button's row added),
//   the label it is the buddy of, else the label just left of it on its row, else the label
//   right above it (without the ":"); that label gets the control as its buddy,
//   the caption of the button left of it on its row (a level beside "Set Accent Sound..."),
//   its tooltip, else the tooltip of the panel it sits in,
//   for a list or a set of tabs, the window's title,
// and that tooltip becomes its accessible description when it has none. The parts of a control
// (the edit box inside a level control) are announced as the control. Names that a window
// set itself are kept. Run when the window is shown, once its controls are laid out.
void NameControls(QWidget& root);

// The text a label or caption reads as a name: mnemonic "&" and a trailing ":" dropped.
QString NameFromCaption(const QString& caption);

}  // namespace tactivo
