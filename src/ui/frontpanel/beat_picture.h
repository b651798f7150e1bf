#pragma once

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <optional>

#include "engine/rhythm_timing.h"

class QPainter;

namespace tactivo {

class BallSprites;
class TailPainter;

// Everything the beat display depends on. The picture is a pure function of this, so a late or
// missed repaint only lowers the frame rate.
struct BeatMoment {
    HeardBeat beat;            // the beat as the clicks play it
    bool playing = false;
    uint32_t startMs = 0;      // tick count when playback started; 0 when it never ran
    uint32_t nowMs = 0;        // tick count of this repaint
    bool dimmed = false;       // a muted practice bar: the same swing, drawn faint
};

// What one repaint shows: either the red ball resting at the end of the swing, or the green ball
// on its way there with its tail.
struct BeatPicture {
    bool arrival = false;
    bool evenBeat = false;     // even beats swing left to right
    bool tail = true;          // none behind a ball that rests
    double angleRad = 0.0;     // 0 at the left end, pi at the right end
    QPointF ballCentre;
    QPoint endPoint;           // where the current swing ends
    bool dimmed = false;
};

inline constexpr int kSwingRadius = 45;     // pixels, half circle of the ball's centre
inline constexpr int kBallRadius = 9;       // pixels
inline constexpr int kBottomMargin = 10;    // pixels from the bottom edge to the circle's centre
inline constexpr uint32_t kArrivalMs = 100; // the red ball shows for the last 100 ms of a beat
// The picture's own value for degrees to radians, which its geometry is held to.
inline constexpr double kRadPerDegree = 0.017453292;

// How the ball gets from one end of its swing to the other: along the half circle, or in one
// jump on the beat (for those who find the motion distracting, and for slow machines).
enum class BallMotion { kSwing, kStill };

// A still ball rests all beat at the end its swing would reach, without a tail; it turns red
// at the same moment as a swinging one.
BeatPicture ComputeBeatPicture(const BeatMoment& moment, QSize panel, BallMotion motion = BallMotion::kSwing);

// Milliseconds from the moment to the next turn of the picture: the red ball appearing, a new
// beat setting off, the first beat once the start is heard, or (stopped just after a short
// playback) the ball coming to rest. Nothing when no turn is to come.
std::optional<uint32_t> MsUntilNextTurn(const BeatMoment& moment);

// Whether the ball is on its way, so that every frame of the screen shows it somewhere new.
bool BallIsMoving(const BeatMoment& moment, const BeatPicture& picture);

// Whether two pictures show the same pixels (near enough that a repaint would change nothing).
bool SameBeatPicture(const BeatPicture& a, const BeatPicture& b);
// The pixels the picture covers, antialiased edges included.
QRect BeatPictureBounds(const BeatPicture& picture, QSize panel);

// Draws the picture on whatever the painter holds (the background is the caller's); the balls
// and the tail painter made for the painter's scale.
void PaintBeatPicture(QPainter& painter, const BeatPicture& picture, QSize panel,
                      const BallSprites& balls, TailPainter& tails);

// The off-screen frame of one repaint: a fresh black image with the picture on it, at the
// screen's scale (panel is in device-independent pixels).
QImage RenderBeatFrame(const BeatMoment& moment, QSize panel, qreal scale = 1.0,
                       BallMotion motion = BallMotion::kSwing);

}  // namespace tactivo
