#pragma once

#include <QPointer>
#include <QTimer>
#include <QWindow>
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
// wake-up asks for the moment (the heard beat, playing, start time and now) and derives the
// picture afresh, so a late wake-up only lowers the frame rate.
//
// It draws on a schedule of its own, not on the engine's tick, and wakes only for what the
// eye can see: while the ball swings, once per frame of the screen's refresh; at each turn
// (the red ball appearing, a new beat) exactly when it falls; while the ball rests, the
// playback is stopped or the window cannot be seen (hidden, minimised, covered), not at all
// but for the next turn, and not even for that while unseen. One single-shot timer serves
// both, so each wake-up is one event. A wake-up repaints only the band that the old and the
// new picture cover, at once, on its own event.
class BeatPanel : public LPaintedControl, public EngineListener {
public:
    static constexpr int kControlId = 1009;

    using MomentSource = std::function<BeatMoment()>;
    explicit BeatPanel(MomentSource moment, QWidget* parent = nullptr);
    ~BeatPanel() override;

    // EngineListener: a change of the playback or of the beat wakes the schedule.
    void OnSubDivChanged(std::int32_t index, std::u16string_view name) override;
    void OnTempoChanged(std::int32_t bpm, std::u16string_view marking) override;
    void OnPlaybackStarted() override;
    void OnPlaybackStopped() override;
    void OnTransportMoved() override;
    bool DrawsOnTick() const override { return false; }

    void SetMotion(BallMotion motion);
    BallMotion Motion() const { return motion_; }

    // One wake-up of the schedule: repaints what changed and sets the next wake-up.
    void Wake();
    // When the next wake-up is due, on the moment's clock; nothing while none is set.
    std::optional<std::uint32_t> NextWakeUpMs() const;

    // The picture the panel shows (or, before its first paint, would show).
    BeatPicture ShownPicture() const;

protected:
    void Draw(QPainter& painter) override;
    void OnSize() override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const BallSprites& Balls();
    TailPainter& Tails();
    // Whether anything the panel paints can reach the screen now.
    bool CanBeSeen() const;
    void Schedule(const BeatMoment& moment, const BeatPicture& picture);
    // Soon, once the event in hand is done (the engine sets the start after telling).
    void WakeSoon();
    void WatchWindow();
    double FrameIntervalMs();

    MomentSource moment_;
    BallMotion motion_ = BallMotion::kSwing;
    std::optional<BeatPicture> shown_;  // none: the next paint derives it afresh
    QRect shownBounds_;                 // of shown_
    std::unique_ptr<BallSprites> balls_;  // for the screen's current scale
    std::unique_ptr<TailPainter> tails_;  // likewise
    double frameIntervalMs_ = 0.0;        // of the panel's screen; 0 until asked
    QTimer wakeTimer_;
    std::optional<std::uint32_t> nextWakeUpMs_;
    bool wakeSoon_ = false;  // a wake-up is due as soon as the event in hand is done
    QPointer<QWindow> watchedWindow_;  // the top-level's, for its exposure
    bool logRepaints_;
};

}  // namespace tactivo
