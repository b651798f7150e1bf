/*
 * Maps posted callbacks and numbered timers onto Qt's event loop. An id's timer object stays in
 * the map after firing or being killed, so the pointer its handler captured stays valid.
 */
#include "ui/qt_event_host.h"

namespace tactivo {

QtEventHost::QtEventHost() = default;

QtEventHost::~QtEventHost() = default;

void QtEventHost::Post(std::function<void()> callback) {
    QMetaObject::invokeMethod(&context_, std::move(callback), Qt::QueuedConnection);
}

void QtEventHost::StartTimer(std::uint32_t id, std::int32_t intervalMs,
                             std::function<void()> callback) {
    std::unique_ptr<Timer>& slot = timers_[id];
    if (!slot) {
        slot = std::make_unique<Timer>();
        Timer* entry = slot.get();
        entry->timer.setSingleShot(true);
        entry->timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&entry->timer, &QTimer::timeout, &context_, [entry] {
            // Forgotten before it runs, so that the callback may start the id again.
            const std::function<void()> fire = std::move(entry->callback);
            entry->callback = nullptr;
            if (fire) fire();
        });
    }
    // Starting a pending id replaces its callback and begins the interval afresh.
    slot->callback = std::move(callback);
    slot->timer.start(EffectiveTimerIntervalMs(intervalMs));
}

void QtEventHost::KillTimer(std::uint32_t id) {
    const auto found = timers_.find(id);
    if (found == timers_.end()) return;
    found->second->timer.stop();
    // Releases whatever the callback had captured, without waiting for the next start.
    found->second->callback = nullptr;
}

bool QtEventHost::IsTimerPending(std::uint32_t id) const {
    const auto found = timers_.find(id);
    return found != timers_.end() && found->second->timer.isActive();
}

}  // namespace tactivo
