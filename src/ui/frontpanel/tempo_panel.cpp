/*
 * Keeps the engine's tempo beside two optional practice values, picks the one to show and hands it
 * to the tempo picture for painting.
 */
#include "ui/frontpanel/tempo_panel.h"

#include <QPainter>

#include "ui/frontpanel/tempo_picture.h"
#include "ui/framework/qt_text.h"

namespace tactivo {

TempoPanel::TempoPanel(QWidget* parent)
    : LPaintedControl(parent), labelFont_(TempoLabelFont()), digitFont_(TempoDigitFont()) {}

void TempoPanel::OnTempoChanged(std::int32_t bpm, std::u16string_view) {
    tempo_ = bpm;
    update();
}

void TempoPanel::ShowPractice(std::optional<std::int32_t> barTempo, std::optional<std::int32_t> countInBeats) {
    if (barTempo == barTempo_ && countInBeats == countInBeats_) return;
    barTempo_ = barTempo;
    countInBeats_ = countInBeats;
    update();
}

// A count-in wins over a bar tempo, which wins over the engine's: beats 3, bar 90 and tempo 120
// show 3.
std::int32_t TempoPanel::ShownNumber() const { return countInBeats_.value_or(barTempo_.value_or(tempo_)); }

QString TempoPanel::ShownLabel() const { return countInBeats_ ? Tr("TempoPanel", "beats") : Tr("TempoPanel", "bpm"); }

void TempoPanel::Draw(QPainter& painter) {
    PaintTempoPicture(painter, size(), ShownNumber(), labelFont_, digitFont_, ShownLabel());
}

}  // namespace tactivo
