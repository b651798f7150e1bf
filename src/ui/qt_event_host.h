#pragma once

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "base/timer_host.h"
#include "base/ui_thread_queue.h"

namespace tactivo {

// The UI-thread queue and timer host of the desktop program, on Qt's event loop: posted
// callbacks become queued invocations, timers are single-shot QTimers, one per id, made on the
// id's first start and reused (a timer such as the display tick restarts again and again).
// Construct and destroy it on the UI thread; Post may come from any thread. Pending work is
// dropped with the host.
class QtEventHost : public UiThreadQueue, public TimerHost {
public:
    QtEventHost();
    ~QtEventHost() override;
    QtEventHost(const QtEventHost&) = delete;
    QtEventHost& operator=(const QtEventHost&) = delete;

    void Post(std::function<void()> callback) override;

    void StartTimer(std::uint32_t id, std::int32_t intervalMs,
                    std::function<void()> callback) override;
    void KillTimer(std::uint32_t id) override;
    bool IsTimerPending(std::uint32_t id) const override;

private:
    struct Timer {
        QTimer timer;
        std::function<void()> callback;  // empty while not pending
    };

    QObject context_;  // lives on the UI thread; queued calls die with it
    std::map<std::uint32_t, std::unique_ptr<Timer>> timers_;
};

}  // namespace tactivo
