#include "ui/frontpanel/tempo_panel.h"

#include <QPainter>

#include "ui/frontpanel/tempo_picture.h"

namespace tactivo {

TempoPanel::TempoPanel(QWidget* parent)
    : LPaintedControl(parent), labelFont_(TempoLabelFont()), digitFont_(TempoDigitFont()) {}

void TempoPanel::OnTempoChanged(std::int32_t bpm, std::u16string_view) {
    tempo_ = bpm;
    update();
}

void TempoPanel::Draw(QPainter& painter) {
    PaintTempoPicture(painter, size(), tempo_, labelFont_, digitFont_);
}

}  // namespace tactivo
