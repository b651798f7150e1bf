#pragma once

#include <QChar>

#include "ui/framework/virtual_keys.h"

class QKeyEvent;

namespace tactivo {

class LDialog;

// Every dialog carries one. The key router (key_router.h) offers each key event of the
// active window to it before any widget sees the event; a true answer consumes the key and
// the window's UpdateControls runs. The base answers false to everything.
class LKeyHandler {
public:
    virtual ~LKeyHandler() = default;

    virtual bool OnTypedChar(QChar character);
    virtual bool OnKeyDown(KeyCode key);
    // A key held down and repeating; kept apart so a held key acts once.
    virtual bool OnKeyRepeat(KeyCode key);
    virtual bool OnKeyUp(KeyCode key);
    // Presses go to OnKeyDown or OnKeyRepeat, then their text (if not taken) to
    // OnTypedChar; releases to OnKeyUp.
    virtual bool Translate(LDialog& window, const QKeyEvent& event);
};

}  // namespace tactivo
