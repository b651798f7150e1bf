#pragma once

#include <QString>
#include <chrono>
#include <functional>
#include <map>

class QWidget;

namespace tactivo {

// What a program adds to its frame windows, since the framework knows no product window: the
// windows behind some frame commands (the about box, the suite dialog), the distributor that
// the main Help menu names, and what to do as the main frame closes. The program installs it
// once, before it makes its first frame; without it those commands do nothing.
struct FrameProduct {
    // Frame commands carried out by the program, each given the frame's window as owner.
    std::map<int, std::function<void(QWidget* owner)>> commands;
    // Asked each time a main frame builds its Help menu; empty for no distributor entry.
    std::function<QString()> distributorName;
    // Told, as the main frame is destroyed, how long it was open.
    std::function<void(std::chrono::steady_clock::duration open)> mainFrameClosed;
};

void SetFrameProduct(FrameProduct product);
const FrameProduct& CurrentFrameProduct();

}  // namespace tactivo
