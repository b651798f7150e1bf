/*
 * Sets an environment variable for the object's lifetime and removes it only if the constructor
 * set it.
 */
#include "app/image_transfer.h"

#include <QByteArray>
#include <QtGlobal>

namespace tactivo {
namespace {

constexpr const char* kNoSharedMemory = "QT_XCB_NO_MITSHM";

}  // namespace

SocketImageTransfer::SocketImageTransfer() {
    // A variable set to nothing also counts as a choice.
    if (qEnvironmentVariableIsSet(kNoSharedMemory)) return;
    chosenHere_ = qputenv(kNoSharedMemory, QByteArray("1"));
}

SocketImageTransfer::~SocketImageTransfer() {
    if (chosenHere_) qunsetenv(kNoSharedMemory);
}

}  // namespace tactivo
