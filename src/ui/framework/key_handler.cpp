/*
 * Splits a Qt key event into calls of the overridable handlers. The first one to return true ends
 * the work and Translate reports the event as taken; the defaults take nothing.
 */
#include "ui/framework/key_handler.h"

#include <QKeyEvent>

namespace tactivo {

bool LKeyHandler::OnTypedChar(QChar) { return false; }
bool LKeyHandler::OnKeyDown(KeyCode) { return false; }
bool LKeyHandler::OnKeyRepeat(KeyCode) { return false; }
bool LKeyHandler::OnKeyUp(KeyCode) { return false; }

bool LKeyHandler::Translate(LDialog&, const QKeyEvent& event) {
    const KeyCode key = KeyFromEvent(event);
    if (event.type() == QEvent::KeyRelease) {
        // Qt reports a held key as release/press pairs; only the real release counts.
        if (event.isAutoRepeat() || key == 0) return false;
        return OnKeyUp(key);
    }
    if (event.type() != QEvent::KeyPress) return false;
    if (key != 0) {
        // A press nobody takes goes on as typed characters, as does a key without a code.
        if (event.isAutoRepeat() ? OnKeyRepeat(key) : OnKeyDown(key)) return true;
    }
    for (const QChar c : event.text()) {
        if (c.isPrint() && OnTypedChar(c)) return true;
    }
    return false;
}

}  // namespace tactivo
