#pragma once

#include <QFont>
#include <cstdint>

#include "engine/engine_listener.h"
#include "ui/framework/painted_control.h"

namespace tactivo {

// The tempo in large digits followed by "bpm", on the light green field above the controls.
class TempoPanel : public LPaintedControl, public EngineListener {
public:
    static constexpr int kControlId = 1008;

    explicit TempoPanel(QWidget* parent = nullptr);

    void OnTempoChanged(std::int32_t bpm, std::u16string_view marking) override;
    bool DrawsOnTick() const override { return false; }

    std::int32_t Tempo() const { return tempo_; }

protected:
    void Draw(QPainter& painter) override;

private:
    std::int32_t tempo_ = 0;  // split into its digits when painted
    QFont labelFont_;
    QFont digitFont_;
};

}  // namespace tactivo
