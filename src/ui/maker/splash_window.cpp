/*
 * Paints a fixed-size start-up picture and closes it on the first of several events. The
 * constructor wires up the timer, the application state and an application-wide event filter;
 * ShowCentred then places the window and starts the timer. Every path ends in close(), which also
 * deletes the object.
 */
#include "ui/maker/splash_window.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include "ui/framework/frame_commands.h"
#include "ui/framework/framework_icons.h"
#include "ui/framework/help_topic.h"
#include "ui/framework/product_info.h"
#include "ui/framework/web_links.h"
#include "base/product_version.h"
#include "ui/framework/qt_text.h"

namespace tactivo {

namespace {
constexpr QSize kSize(440, 250);
QString Text(const char16_t* text) { return QString::fromUtf16(text); }
}  // namespace

LSplashWindow::LSplashWindow()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    // Requires an instance created with new, since closing deletes it.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(kSize);
    setCursor(Qt::ArrowCursor);
    lifetime_.setSingleShot(true);
    connect(&lifetime_, &QTimer::timeout, this, &QWidget::close);
    // Naming this as the context object ends the connection when the window is destroyed.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive) close();
    });
    // Installed on the application, the filter sees events for the program's other windows too; Qt
    // removes it when this object is destroyed.
    qApp->installEventFilter(this);
}

bool LSplashWindow::eventFilter(QObject* watched, QEvent* event) {
    // The isWidgetType test is what makes the cast below valid. Child widgets and non-modal
    // windows leave the splash open.
    if (event->type() == QEvent::Show && watched != this && watched->isWidgetType()) {
        const auto* widget = static_cast<const QWidget*>(watched);
        if (widget->isWindow() && widget->isModal()) close();
    }
    // Events are only observed, so they must go on to their receivers.
    return false;
}

void LSplashWindow::ShowCentred() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Subtracting the centres gives the top-left corner: on a 1920 x 1080 screen at the
        // origin, (959, 539) - (219, 124) = (740, 415).
        move(screen->geometry().center() - rect().center());
    }
    show();
    lifetime_.start(kLifetimeMs);
}

// Painting and click testing both use these rectangles, so a link moves in both at once. They must
// not overlap: the first ends before x = 278, the second starts at 290.
QRect LSplashWindow::ManualLinkRect() const { return QRect(168, 196, 110, 22); }
QRect LSplashWindow::DistributorLinkRect() const { return QRect(290, 196, 120, 22); }

void LSplashWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient background(0, 0, 0, height());
    background.setColorAt(0, QColor(246, 250, 242));
    background.setColorAt(1, QColor(214, 232, 204));
    p.fillRect(rect(), background);
    p.setPen(QColor(150, 180, 140));
    // The half-pixel inset centres the one-pixel pen on whole pixels, which keeps the antialiased
    // border sharp.
    p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));

    PaintProgramMark(p, QRectF(34, 50, 110, 130));

    QFont title = font();
    title.setPixelSize(34);
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(44, 70, 40));
    p.drawText(QRect(168, 54, 260, 44), Qt::AlignLeft | Qt::AlignVCenter, Text(kProductName));
    QFont sub = font();
    sub.setPixelSize(16);
    p.setFont(sub);
    p.setPen(QColor(70, 92, 64));
    p.drawText(QRect(170, 98, 260, 24), Qt::AlignLeft | Qt::AlignVCenter, Tr("SplashWindow", "Metronome Software"));
    sub.setPixelSize(12);
    p.setFont(sub);
    p.drawText(QRect(170, 126, 260, 20), Qt::AlignLeft | Qt::AlignVCenter,
               Tr("SplashWindow", "Version %1  \u00B7  %2").arg(QString::fromLatin1(ProductVersion()), Text(kMakerName)));

    QFont link = sub;
    link.setUnderline(true);
    p.setFont(link);
    p.setPen(QColor(40, 96, 160));
    p.drawText(ManualLinkRect(), Qt::AlignLeft | Qt::AlignVCenter, Tr("SplashWindow", "Manual"));
    p.drawText(DistributorLinkRect(), Qt::AlignLeft | Qt::AlignVCenter, Tr("SplashWindow", "Tactivo on the web"));
}

void LSplashWindow::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (ManualLinkRect().contains(at)) {
        OpenHelpTopic(u"index");
    } else if (DistributorLinkRect().contains(at)) {
        OpenLinkCommand(cmd::kDistributorPage);
    }
    close();
}

}  // namespace tactivo
