#pragma once

#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "engine/engine_listener.h"
#include "ui/framework/painted_control.h"
#include "ui/frontpanel/ball_sprites.h"
#include "ui/frontpanel/beat_picture.h"
#include "ui/frontpanel/tail_painter.h"

namespace tactivo {

// The ball that swings along a half circle once per beat. It keeps no animation state: every
// tick asks for the moment (tempo, playing, start time and now) and derives the picture afresh,
// so a late tick only lowers the frame rate.
//
// A tick repaints only what changed: nothing while the ball rests (stopped, or red at the end
// of its swing), at most one frame per screen refresh while it moves, and only the band that
// the old and the new picture cover. The picture changing its beat or its colour repaints at
// once, whatever the frame rate, so the eye sees the beat when the ear hears it; a turn that
// falls between two ticks gets a timer of its own, so it is not a tick late either.
class BeatPanel : public LPaintedControl, public EngineListener {
public:
    static constexpr int kControlId = 1009;

    using MomentSource = std::function<BeatMoment()>;
    explicit BeatPanel(MomentSource moment, QWidget* parent = nullptr);
    ~BeatPanel() override;

    // The display tick: repaint what moved.
    void OnTick() override;

    // The picture the panel shows (or, before its first paint, would show).
    BeatPicture ShownPicture() const;

protected:
    void Draw(QPainter& painter) override;
    void OnSize() override;
    bool event(QEvent* event) override;

private:
    const BallSprites& Balls();
    TailPainter& Tails();
    void ScheduleTurn(const BeatMoment& moment);
    int FrameIntervalMs();

    MomentSource moment_;
    std::optional<BeatPicture> shown_;  // none: the next paint derives it afresh
    QRect shownBounds_;                 // of shown_
    std::uint32_t frameMs_ = 0;         // the moment's tick count when shown_ was derived
    std::unique_ptr<BallSprites> balls_;  // for the screen's current scale
    std::unique_ptr<TailPainter> tails_;  // likewise
    int frameIntervalMs_ = 0;             // of the panel's screen; 0 until asked
    QTimer turnTimer_;
    bool logRepaints_;
};

}  // namespace tactivo
