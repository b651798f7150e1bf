#pragma once

#include <QRect>

namespace tactivo {

// What the front panel's layout depends on, in pixels.
struct FrontPanelMetrics {
    QRect content;                  // the client area between the tool bar and the status bar
    int unit = 0;                   // ten vertical dialog units: the panel's grid
    int fieldHeight = 0;            // the tempo box and its spin buttons
    int spinWidth = 0;              // the spin buttons: a scroll bar's width
    int measureListHeight = 0;      // each drop-down list's own wish (its font's height)
    int subdivisionListHeight = 0;
};

struct FrontPanelLayout {
    QRect tempoPanel, tempoLabel, tempoBox, tempoSpin;
    QRect measureLabel, measureList, subdivisionLabel, subdivisionList;
    QRect beatPanel;
    QRect markingList, playStop, volume;
};

// Two columns on a grid of half units. Left: the tempo picture, the tempo, measure and
// subdivision rows (label left, field right), and the beat ball down to the bottom. Right: the
// marking list, Play/Stop, and the volume down to the bottom. A drop-down list is never lower
// than a unit; a window too small for the bottom controls gives them no height, never a
// negative one.
FrontPanelLayout LayOutFrontPanel(const FrontPanelMetrics& metrics);

}  // namespace tactivo
