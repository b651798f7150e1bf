#pragma once

#include <functional>

#include "engine/engine_listener.h"
#include "ui/framework/painted_control.h"
#include "ui/frontpanel/beat_picture.h"

namespace tactivo {

// The ball that swings along a half circle once per beat. It keeps no animation state: every
// repaint asks for the moment (tempo, playing, start time and now) and draws it afresh, off
// screen first, so a late tick only lowers the frame rate.
class BeatPanel : public LPaintedControl, public EngineListener {
public:
    static constexpr int kControlId = 1009;

    using MomentSource = std::function<BeatMoment()>;
    explicit BeatPanel(MomentSource moment, QWidget* parent = nullptr);

    // The display tick: repaint.
    void OnTick() override;

    // The frame the next repaint would show.
    QImage RenderFrame() const;

protected:
    void Draw(QPainter& painter) override;

private:
    MomentSource moment_;
};

}  // namespace tactivo
