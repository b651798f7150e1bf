#pragma once

#include <QObject>
#include <functional>
#include <memory>

class QSocketNotifier;

namespace tactivo {

// Brings SIGTERM and SIGHUP (the session ending, a service manager stopping us) to the UI
// thread. The signal handler only writes one byte to a pipe; the work happens in the event loop.
// One watcher at a time; destruction restores the default handlers.
class SessionEndWatcher : public QObject {
    Q_OBJECT
public:
    explicit SessionEndWatcher(std::function<void()> onSessionEnd, QObject* parent = nullptr);
    ~SessionEndWatcher() override;

    bool IsWatching() const { return notifier_ != nullptr; }

private:
    void OnReadable();

    std::function<void()> onSessionEnd_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace tactivo
