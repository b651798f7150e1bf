#include "ui/frontpanel/tempo_panel.h"

#include <QPainter>

#include "ui/frontpanel/tempo_picture.h"

namespace tactivo {

TempoPanel::TempoPanel(QWidget* parent)
    : QWidget(parent), labelFont_(TempoLabelFont()), digitFont_(TempoDigitFont()) {}

void TempoPanel::OnTempoChanged(std::int32_t bpm, std::u16string_view) {
    tempo_ = bpm;
    update();
}

void TempoPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintTempoPicture(painter, size(), tempo_, labelFont_, digitFont_);
}

}  // namespace tactivo
