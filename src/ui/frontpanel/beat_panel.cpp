#include "ui/frontpanel/beat_panel.h"

#include <QPainter>

namespace tactivo {

BeatPanel::BeatPanel(MomentSource moment, QWidget* parent)
    : LPaintedControl(parent), moment_(std::move(moment)) {
    // Every pixel is ours: nothing needs erasing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void BeatPanel::OnTick() { update(); }

QImage BeatPanel::RenderFrame() const {
    return RenderBeatFrame(moment_(), size(), devicePixelRatioF());
}

void BeatPanel::Draw(QPainter& painter) {
    painter.drawImage(QPoint(0, 0), RenderFrame());
}

}  // namespace tactivo
