#pragma once

#include <QTimer>
#include <QWidget>

namespace tactivo {

// The picture shown while the program starts: our mark, name and version on a soft
// gradient, with links to the manual and the distributor's page. It stays on top, centred
// on the screen, and closes after 5000 ms or when the program loses the focus (and on any
// click, or when a modal window such as a message box opens, which it must not hide).
// Start-up shows one unless it starts minimised; it deletes itself when closed.
class LSplashWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLifetimeMs = 5000;

    LSplashWindow();
    void ShowCentred();
    QRect ManualLinkRect() const;
    QRect DistributorLinkRect() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QTimer lifetime_;
};

}  // namespace tactivo
