#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>

class QLocalServer;
class QLocalSocket;

namespace tactivo {

// The running copy's end of the single-instance layer: a local socket named after the user that
// stands for the hidden instance window. A later start connects and sends one request line:
// "show" brings this copy to the front, "close" closes it quietly (installer switches).
//
// States: not created -> listening (Create) -> gone (destruction removes the socket).
// UI thread only; requests arrive through the event loop.
class InstanceWindow : public QObject {
    Q_OBJECT
public:
    static QString DefaultName();

    explicit InstanceWindow(QString name = DefaultName(), QObject* parent = nullptr);
    ~InstanceWindow() override;

    // Starts listening. A socket left by a copy that died is taken over; one that answers
    // belongs to a running copy and makes this fail.
    bool Create();
    const QString& name() const { return name_; }

signals:
    void showRequested();
    void closeRequested();

private:
    void OnNewConnection();
    void OnReadable(QLocalSocket* socket);

    QString name_;
    std::unique_ptr<QLocalServer> server_;
};

inline constexpr int kInstanceConnectTimeoutMs = 2000;

// Asks the running copy, if there is one, to come to the front. True when one took the request.
bool PostShowRequest(const QString& name = InstanceWindow::DefaultName(),
                     int timeoutMs = kInstanceConnectTimeoutMs);

// Asks every running copy to close quietly, at most 18 times 300 ms apart; returns how many
// requests were taken.
int CloseRunningCopies(const QString& name = InstanceWindow::DefaultName(),
                       const std::function<void(std::chrono::milliseconds)>& sleep = {});

}  // namespace tactivo
