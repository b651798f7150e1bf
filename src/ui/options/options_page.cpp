#include "ui/options/options_page.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QObject>

#include "ui/framework/command_bridge.h"

namespace tactivo {

namespace {

bool IsSheetKey(const QKeyEvent& key) {
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    if (modifiers != Qt::NoModifier) return false;
    return key.key() == Qt::Key_Escape || key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
}

// Left to the page, Qt's dialog would take Enter and Escape for the page itself; they go on
// to the sheet's window instead, which presses OK or Cancel.
class SheetKeyForwarder : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        auto* page = qobject_cast<QWidget*>(watched);
        if (!page || !IsSheetKey(*key) || page->window() == page) return false;
        QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text());
        QApplication::sendEvent(page->window(), &copy);
        return true;
    }
};

}  // namespace

OptionsPage::OptionsPage(QSize sizeDlu) : sizeDlu_(sizeDlu) {
    // OK and Cancel belong to the sheet; a page taking them would end itself.
    AddCommandHandler([](LDialog&, int id, int) { return id == kIdOk || id == kIdCancel; });
}

bool OptionsPage::Open(QWidget* container) {
    if (!CreateChild(container)) return false;
    QDialog* window = Window();
    if (!window) return false;
    shown_ = true;
    window->installEventFilter(new SheetKeyForwarder(window));
    window->setGeometry(Units().Rect(0, 0, sizeDlu_.width(), sizeDlu_.height()));
    window->show();
    return true;
}

void OptionsPage::OnPageShown() {}
void OptionsPage::OnPageLeft() {}

void OptionsPage::EndDialog(int result) {
    QDialog* window = Window();
    if (!window || !window->parentWidget()) return;
    if (LDialog* sheet = LDialog::FromWidget(window->parentWidget())) sheet->SendCommand(result);
}

}  // namespace tactivo
