#include "ui/framework/key_router.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "ui/framework/l_dialog.h"

namespace tactivo {

void KeyRouter::Install() {
    static KeyRouter* router = nullptr;
    if (router || !qApp) return;
    router = new KeyRouter(qApp);
    qApp->installEventFilter(router);
}

bool KeyRouter::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
    // Each key reaches the window object first and then its focus widget: take it once,
    // at the widget.
    if (!watched->isWidgetType()) return false;
    if (QApplication::activePopupWidget()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    const auto& key = static_cast<const QKeyEvent&>(*event);
    if (IsPropagation(watched, event)) return false;
    lastEvent_ = event;
    lastWidget_ = watched;  // watched is a QObject*
    lastKey_ = key.key();
    lastTimestamp_ = key.timestamp();
    lastType_ = type;
    // A window of its own over a dialog (a message box, a file dialog) keeps its keys.
    QWidget* window = widget->window();
    LDialog* dialog = LDialog::FromWidget(window);
    if (!dialog || dialog->Window() != window) return false;
    if (!dialog->KeyHandler().Translate(*dialog, key)) return false;
    if (dialog->Window()) dialog->UpdateControls();
    return true;
}

bool KeyRouter::IsPropagation(const QObject* watched, const QEvent* event) const {
    if (event != lastEvent_ || event->type() != lastType_) return false;
    const auto& key = static_cast<const QKeyEvent&>(*event);
    if (key.key() != lastKey_ || key.timestamp() != lastTimestamp_) return false;
    for (const QObject* o = lastWidget_ ? lastWidget_->parent() : nullptr; o; o = o->parent()) {
        if (o == watched) return true;
    }
    return false;
}

}  // namespace tactivo
