/*
 * Makes a label behave as a link. The constructor sets the look through FollowStyle, the mouse
 * handlers open the address on release, and changeEvent applies the look again when the theme
 * changes.
 */
#include "ui/framework/hyperlink_label.h"

#include <QEvent>
#include <QMouseEvent>

#include "ui/framework/url_opener.h"

namespace tactivo {

namespace {
bool IsLinkButton(Qt::MouseButton button) {
    return button == Qt::LeftButton || button == Qt::RightButton;
}
}  // namespace

HyperlinkLabel::HyperlinkLabel(const QString& text, QUrl address, QWidget* parent)
    : QLabel(text, parent), address_(std::move(address)) {
    setCursor(Qt::PointingHandCursor);
    // Keeps markup characters in the text from being read as rich text.
    setTextFormat(Qt::PlainText);
    setToolTip(address_.toString());
    FollowStyle();
}

void HyperlinkLabel::FollowStyle() {
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, colours.color(QPalette::Link));
    setPalette(colours);
}

void HyperlinkLabel::mousePressEvent(QMouseEvent* event) {
    // Taken here so that the release comes back to the label.
    if (IsLinkButton(event->button())) {
        event->accept();
        return;
    }
    QLabel::mousePressEvent(event);
}

void HyperlinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    // After a press the release arrives even from outside the label; the check lets the user
    // cancel by dragging away.
    if (IsLinkButton(event->button()) && rect().contains(event->position().toPoint())) {
        event->accept();
        OpenUrl(address_);
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

void HyperlinkLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    // A new theme brings its own link colour.
    if (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::StyleChange) {
        // Drops the label's own colours first, so that the link colour is read from the new theme.
        // The palette and font changes made here send other event types, so this does not repeat
        // itself.
        setPalette(QPalette());
        FollowStyle();
    }
}

}  // namespace tactivo
