#include "ui/qt_event_host.h"

namespace tactivo {

QtEventHost::QtEventHost() = default;

QtEventHost::~QtEventHost() {
    for (auto& [id, timer] : timers_) delete timer.data();
}

void QtEventHost::Post(std::function<void()> callback) {
    QMetaObject::invokeMethod(&context_, std::move(callback), Qt::QueuedConnection);
}

void QtEventHost::StartTimer(std::uint32_t id, std::int32_t intervalMs,
                             std::function<void()> callback) {
    KillTimer(id);
    auto* timer = new QTimer(&context_);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(EffectiveTimerIntervalMs(intervalMs));
    QObject::connect(timer, &QTimer::timeout, &context_,
                     [this, id, timer, callback = std::move(callback)] {
                         Fire(id, timer);
                         callback();
                     });
    timers_[id] = timer;
    timer->start();
}

// Forgets the timer before its callback runs, so that the callback may start the id again.
void QtEventHost::Fire(std::uint32_t id, QTimer* timer) {
    const auto found = timers_.find(id);
    if (found != timers_.end() && found->second == timer) timers_.erase(found);
    timer->deleteLater();
}

void QtEventHost::KillTimer(std::uint32_t id) {
    const auto found = timers_.find(id);
    if (found == timers_.end()) return;
    if (QTimer* timer = found->second) {
        timer->stop();
        timer->deleteLater();
    }
    timers_.erase(found);
}

bool QtEventHost::IsTimerPending(std::uint32_t id) const {
    const auto found = timers_.find(id);
    return found != timers_.end() && found->second && found->second->isActive();
}

}  // namespace tactivo
