#pragma once

#include <QFont>
#include <QString>
#include <cstdint>
#include <optional>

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
    // While practising: the tempo the bar plays in place of the engine's, or the beats left in
    // a count-in (under "beats"); nothing for either shows the engine's tempo again.
    void ShowPractice(std::optional<std::int32_t> barTempo, std::optional<std::int32_t> countInBeats);
    // The number on the panel and the word after it.
    std::int32_t ShownNumber() const;
    QString ShownLabel() const;

protected:
    void Draw(QPainter& painter) override;

private:
    std::int32_t tempo_ = 0;  // split into its digits when painted
    std::optional<std::int32_t> barTempo_;
    std::optional<std::int32_t> countInBeats_;
    QFont labelFont_;
    QFont digitFont_;
};

}  // namespace tactivo
