/*
 * Both ends of the talk between copies over a local socket. A sender goes through Deliver, which
 * connects, writes one line and waits for the other side to hang up. The listener accepts
 * connections in OnNewConnection, and OnReadable takes one line from each, hangs up and emits the
 * matching signal. Both ends must use the same name, which DefaultName derives from the user's
 * environment.
 */
#include "app/instance_window.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <thread>
#include <unistd.h>

namespace tactivo {
namespace {

const QByteArray kShowRequest = "show\n";
const QByteArray kCloseRequest = "close\n";
constexpr int kMaxCloseRounds = 18;
constexpr std::chrono::milliseconds kCloseRoundPause{300};
constexpr std::chrono::milliseconds kCloseSettlePause{500};
constexpr int kLongestRequest = 64;

// Each of the three waits has its own timeout, so with 2000 ms a call can last about 6 seconds.
// True means the bytes were written, not that the request was understood.
bool Deliver(const QString& name, const QByteArray& request, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(timeoutMs)) return false;
    socket.write(request);
    const bool sent = socket.waitForBytesWritten(timeoutMs);
    // Wait for the running copy to hang up, so a request is never cut off by our exit.
    socket.waitForDisconnected(timeoutMs);
    return sent;
}

}  // namespace

// The user number keeps users apart when the folder is the shared temporary one. With
// XDG_RUNTIME_DIR=/run/user/1000 the result is /run/user/1000/TactivoInstance-1000.
QString InstanceWindow::DefaultName() {
    const QString user = QString::number(getuid());
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const QString folder = runtime.isEmpty() ? QDir::tempPath() : QString::fromLocal8Bit(runtime);
    return QDir(folder).filePath(QStringLiteral("TactivoInstance-") + user);
}

InstanceWindow::InstanceWindow(QString name, QObject* parent)
    : QObject(parent), name_(std::move(name)) {}

InstanceWindow::~InstanceWindow() {
    if (server_) server_->close();
}

bool InstanceWindow::Create() {
    // Ask first: listening with access options replaces an existing socket file, even a live one.
    QLocalSocket probe;
    probe.connectToServer(name_);
    if (probe.waitForConnected(kInstanceConnectTimeoutMs)) return false;
    QLocalServer::removeServer(name_);
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(name_)) return false;
    connect(server_.get(), &QLocalServer::newConnection, this, &InstanceWindow::OnNewConnection);
    return true;
}

void InstanceWindow::OnNewConnection() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        // deleteLater, because the socket is still emitting its own signal at this point.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { OnReadable(socket); });
        // Bytes that came in before readyRead was connected may raise no further signal, so they
        // are read now.
        if (socket->bytesAvailable() > 0) OnReadable(socket);
    }
}

void InstanceWindow::OnReadable(QLocalSocket* socket) {
    // An incomplete line waits for more data, but a sender with over 64 bytes and no newline is
    // cut off.
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > kLongestRequest) socket->disconnectFromServer();
        return;
    }
    const QByteArray request = socket->readLine(kLongestRequest);
    // Hang up before emitting: the sender is blocked until then, and the slots may take long.
    socket->disconnectFromServer();
    if (request == kShowRequest)
        emit showRequested();
    else if (request == kCloseRequest)
        emit closeRequested();
}

bool PostShowRequest(const QString& name, int timeoutMs) {
    return Deliver(name, kShowRequest, timeoutMs);
}

int CloseRunningCopies(const QString& name,
                       const std::function<void(std::chrono::milliseconds)>& sleep) {
    const auto pause = sleep ? sleep : [](std::chrono::milliseconds d) { std::this_thread::sleep_for(d); };
    int closed = 0;
    // Ends early once nobody answers. A copy still listening after 300 ms gets another request and
    // is counted again. The pauses add up to at most 18 * 300 + 500 = 5900 ms.
    for (int round = 0; round < kMaxCloseRounds; ++round) {
        if (!Deliver(name, kCloseRequest, kInstanceConnectTimeoutMs)) break;
        ++closed;
        pause(kCloseRoundPause);
    }
    if (closed > 0) pause(kCloseSettlePause);
    return closed;
}

}  // namespace tactivo
