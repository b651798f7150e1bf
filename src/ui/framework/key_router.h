#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>

namespace tactivo {

// Offers every key event of the program to the key handler of the window that has the
// event's widget, before the widget itself sees it, so a window's shortcuts work wherever
// its focus is (Space in a text box included). A key the handler takes is consumed and the
// window's UpdateControls runs. Open menus and popups keep their keys.
//
// Start-up installs one for the application (Install); it lives as long as the application.
class KeyRouter : public QObject {
    Q_OBJECT
public:
    // Installs the router on the application once; later calls do nothing.
    static void Install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
    bool IsPropagation(const QObject* watched, const QEvent* event) const;

    // The last key event offered: Qt hands an ignored key on to the parent widgets with
    // the same event, which must not reach the handler twice.
    const QEvent* lastEvent_ = nullptr;
    QPointer<QObject> lastWidget_;
    int lastKey_ = 0;
    quint64 lastTimestamp_ = 0;
    QEvent::Type lastType_ = QEvent::None;
};

}  // namespace tactivo
