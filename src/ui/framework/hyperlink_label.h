#pragma once

#include <QLabel>
#include <QUrl>

namespace tactivo {

// A text that opens a web page: drawn underlined in the style's link colour, with the hand
// cursor. A left or right button released over it opens the address through OpenUrl.
class HyperlinkLabel : public QLabel {
    Q_OBJECT
public:
    HyperlinkLabel(const QString& text, QUrl address, QWidget* parent = nullptr);

    const QUrl& Address() const { return address_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void FollowStyle();

    QUrl address_;
};

}  // namespace tactivo
