#include "ui/frontpanel/beat_panel.h"

#include <QEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "base/tick_count.h"

namespace tactivo {
namespace {

// Set to any value, each repaint is written to stderr with its CLOCK_MONOTONIC time, so that a
// recording of the output on the same clock can tell how the picture and the sound line up.
constexpr const char* kRepaintLogVariable = "TACTIVO_LOG_BEAT_REPAINTS";

constexpr double kFallbackRefreshHz = 60.0;
// A tick comes about every 10 ms; a frame due within this much is drawn on this tick.
constexpr int kFrameSlackMs = 2;
// A turn of the picture further off than this is left to a later tick.
constexpr uint32_t kTurnTimerReachMs = 15;

void LogRepaint(const BeatPicture& picture) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::fprintf(stderr, "beat-panel repaint %lld.%06ld arrival=%d even=%d\n",
                 static_cast<long long>(now.tv_sec), now.tv_nsec / 1000, picture.arrival ? 1 : 0,
                 picture.evenBeat ? 1 : 0);
}

}  // namespace

BeatPanel::BeatPanel(MomentSource moment, QWidget* parent)
    : LPaintedControl(parent),
      moment_(std::move(moment)),
      logRepaints_(std::getenv(kRepaintLogVariable) != nullptr) {
    // Every pixel is ours: nothing needs erasing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    turnTimer_.setSingleShot(true);
    turnTimer_.setTimerType(Qt::PreciseTimer);
    connect(&turnTimer_, &QTimer::timeout, this, &BeatPanel::OnTick);
}

BeatPanel::~BeatPanel() = default;

void BeatPanel::OnTick() {
    const BeatMoment moment = moment_();
    ScheduleTurn(moment);
    const BeatPicture next = ComputeBeatPicture(moment, size());
    if (!shown_) {
        repaint();
        return;
    }
    if (SameBeatPicture(next, *shown_)) return;
    const bool newBeat = next.arrival != shown_->arrival || next.evenBeat != shown_->evenBeat;
    if (!newBeat && static_cast<int>(TicksBetween(frameMs_, moment.nowMs)) + kFrameSlackMs < FrameIntervalMs()) {
        return;
    }
    const QRect nextBounds = BeatPictureBounds(next, size());
    const QRect dirty = shownBounds_ | nextBounds;
    shown_ = next;
    shownBounds_ = nextBounds;
    frameMs_ = moment.nowMs;
    // Painted now, on the tick's own wake-up: a posted update would wake the event loop again.
    repaint(dirty);
}

BeatPicture BeatPanel::ShownPicture() const {
    return shown_ ? *shown_ : ComputeBeatPicture(moment_(), size());
}

void BeatPanel::Draw(QPainter& painter) {
    if (!shown_) {
        const BeatMoment moment = moment_();
        shown_ = ComputeBeatPicture(moment, size());
        shownBounds_ = BeatPictureBounds(*shown_, size());
        frameMs_ = moment.nowMs;
    }
    // The painter is clipped to what needs repainting: the background goes there only.
    painter.fillRect(rect(), Qt::black);
    painter.setRenderHint(QPainter::Antialiasing);
    PaintBeatPicture(painter, *shown_, size(), Balls(), Tails());
    if (logRepaints_) LogRepaint(*shown_);
}

void BeatPanel::OnSize() { shown_.reset(); }

void BeatPanel::ScheduleTurn(const BeatMoment& moment) {
    const std::optional<uint32_t> untilMs = MsUntilNextTurn(moment);
    if (untilMs && *untilMs <= kTurnTimerReachMs) {
        turnTimer_.start(static_cast<int>(*untilMs));
    } else {
        turnTimer_.stop();
    }
}

const BallSprites& BeatPanel::Balls() {
    const qreal scale = devicePixelRatioF();
    if (!balls_ || balls_->Scale() != scale) balls_ = std::make_unique<BallSprites>(scale);
    return *balls_;
}

TailPainter& BeatPanel::Tails() {
    const qreal scale = devicePixelRatioF();
    if (!tails_ || tails_->Scale() != scale) tails_ = std::make_unique<TailPainter>(scale);
    return *tails_;
}

int BeatPanel::FrameIntervalMs() {
    // Asked once per showing: the screen is looked up afresh after a move or a change of screen.
    if (frameIntervalMs_ == 0) {
        const QScreen* display = screen();
        const double hz = display && display->refreshRate() >= 1.0 ? display->refreshRate()
                                                                   : kFallbackRefreshHz;
        frameIntervalMs_ = static_cast<int>(std::lround(1000.0 / std::min(hz, 240.0)));
    }
    return frameIntervalMs_;
}

bool BeatPanel::event(QEvent* event) {
    if (event->type() == QEvent::ScreenChangeInternal || event->type() == QEvent::Show) {
        frameIntervalMs_ = 0;
    }
    return LPaintedControl::event(event);
}

}  // namespace tactivo
