#include "ui/frontpanel/beat_panel.h"

#include <QEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>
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
constexpr double kFastestRefreshHz = 240.0;
// A frame due this close before a turn is left out: the turn's wake-up paints it.
constexpr uint32_t kFrameBeforeTurnMs = 4;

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
    wakeTimer_.setSingleShot(true);
    wakeTimer_.setTimerType(Qt::PreciseTimer);
    connect(&wakeTimer_, &QTimer::timeout, this, &BeatPanel::Wake);
}

BeatPanel::~BeatPanel() = default;

void BeatPanel::OnSubDivChanged(std::int32_t, std::u16string_view) { WakeSoon(); }
void BeatPanel::OnTempoChanged(std::int32_t, std::u16string_view) { WakeSoon(); }
void BeatPanel::OnPlaybackStarted() { WakeSoon(); }
void BeatPanel::OnPlaybackStopped() { WakeSoon(); }
void BeatPanel::OnTransportMoved() { WakeSoon(); }

void BeatPanel::SetMotion(BallMotion motion) {
    if (motion == motion_) return;
    motion_ = motion;
    Wake();
}

void BeatPanel::WakeSoon() {
    // The moment is not asked for here: a window being torn down still sends its events.
    wakeTimer_.start(0);
    wakeSoon_ = true;
    nextWakeUpMs_.reset();
}

std::optional<std::uint32_t> BeatPanel::NextWakeUpMs() const {
    return wakeSoon_ ? moment_().nowMs : nextWakeUpMs_;
}

void BeatPanel::Wake() {
    wakeTimer_.stop();
    wakeSoon_ = false;
    nextWakeUpMs_.reset();
    if (!CanBeSeen()) return;  // an expose or a show wakes it again
    const BeatMoment moment = moment_();
    const BeatPicture next = ComputeBeatPicture(moment, size(), motion_);
    Schedule(moment, next);
    if (!shown_) {
        repaint();
        return;
    }
    if (SameBeatPicture(next, *shown_)) return;
    const QRect nextBounds = BeatPictureBounds(next, size());
    const QRect dirty = shownBounds_ | nextBounds;
    shown_ = next;
    shownBounds_ = nextBounds;
    // Painted now, on this wake-up: a posted update would wake the event loop again.
    repaint(dirty);
}

void BeatPanel::Schedule(const BeatMoment& moment, const BeatPicture& picture) {
    std::optional<uint32_t> untilMs = MsUntilNextTurn(moment);
    if (BallIsMoving(moment, picture)) {
        // A frame after this one; a turn in between starts the count afresh.
        const uint32_t untilFrame = static_cast<uint32_t>(std::lround(FrameIntervalMs()));
        if (!untilMs || untilFrame + kFrameBeforeTurnMs < *untilMs) untilMs = untilFrame;
    }
    if (!untilMs) return;
    nextWakeUpMs_ = moment.nowMs + *untilMs;
    wakeTimer_.start(static_cast<int>(std::min<uint32_t>(*untilMs, INT32_MAX)));
}

bool BeatPanel::CanBeSeen() const {
    if (!isVisible()) return false;
    const QWidget* top = window();
    if (top->isMinimized()) return false;
    // A window fully covered by others is not exposed, where the window system tells.
    const QWindow* handle = top->windowHandle();
    return handle == nullptr || handle->isExposed();
}

BeatPicture BeatPanel::ShownPicture() const {
    return shown_ ? *shown_ : ComputeBeatPicture(moment_(), size(), motion_);
}

void BeatPanel::Draw(QPainter& painter) {
    if (!shown_) {
        shown_ = ComputeBeatPicture(moment_(), size(), motion_);
        shownBounds_ = BeatPictureBounds(*shown_, size());
    }
    // The painter is clipped to what needs repainting: the background goes there only.
    painter.fillRect(rect(), Qt::black);
    painter.setRenderHint(QPainter::Antialiasing);
    PaintBeatPicture(painter, *shown_, size(), Balls(), Tails());
    if (logRepaints_) LogRepaint(*shown_);
}

void BeatPanel::OnSize() { shown_.reset(); }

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

double BeatPanel::FrameIntervalMs() {
    // Asked once per showing: the screen is looked up afresh after a move or a change of screen.
    if (frameIntervalMs_ == 0.0) {
        const QScreen* display = screen();
        const double hz = display && display->refreshRate() >= 1.0 ? display->refreshRate()
                                                                   : kFallbackRefreshHz;
        frameIntervalMs_ = 1000.0 / std::min(hz, kFastestRefreshHz);
    }
    return frameIntervalMs_;
}

void BeatPanel::WatchWindow() {
    QWidget* top = window();
    if (top != this) top->installEventFilter(this);  // once: Qt keeps one entry per object
    QWindow* handle = top->windowHandle();
    if (handle == watchedWindow_) return;
    if (watchedWindow_) watchedWindow_->removeEventFilter(this);
    watchedWindow_ = handle;
    if (watchedWindow_) watchedWindow_->installEventFilter(this);
}

bool BeatPanel::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::ScreenChangeInternal: frameIntervalMs_ = 0.0; break;
        case QEvent::Show:
            frameIntervalMs_ = 0.0;
            WatchWindow();
            WakeSoon();
            break;
        case QEvent::Hide: WakeSoon(); break;
        default: break;
    }
    return LPaintedControl::event(event);
}

bool BeatPanel::eventFilter(QObject* watched, QEvent* event) {
    // Coming into sight or going out of it: the schedule starts or stops.
    switch (event->type()) {
        case QEvent::Expose:
        case QEvent::WindowStateChange:
        case QEvent::Show:
        case QEvent::Hide: WakeSoon(); break;
        default: break;
    }
    return LPaintedControl::eventFilter(watched, event);
}

}  // namespace tactivo
