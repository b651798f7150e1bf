#pragma once

namespace tactivo {

// How the window's pictures reach an X server. Qt hands them over in shared memory by default,
// and then waits for the server (a round trip) before it paints again where it last handed
// over; the beat display repaints the same small band sixty times a second, so every frame would
// wait. Small pictures sent over the connection cost less.
//
// Hold one while the QApplication is made (Qt reads the choice as it connects). A choice already
// in the environment is kept; ours is taken out again afterwards, so programs started from here
// do not inherit it.
class SocketImageTransfer {
public:
    SocketImageTransfer();
    ~SocketImageTransfer();
    SocketImageTransfer(const SocketImageTransfer&) = delete;
    SocketImageTransfer& operator=(const SocketImageTransfer&) = delete;

private:
    bool chosenHere_ = false;
};

}  // namespace tactivo
