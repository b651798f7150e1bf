/*
 * Renders the speaker button before and after the click that mutes it and compares the two
 * pictures pixel by pixel. The left part, with the cone, must be unchanged and free of red, while
 * the right part must change and show red.
 */
#include "ui/frontpanel/volume_control.h"

#include <QAbstractButton>
#include <QImage>
#include <QSlider>
#include <gtest/gtest.h>

namespace tactivo {
namespace {

// The image has scale times as many pixels each way, and the device pixel ratio keeps the painting
// in logical coordinates, so a larger scale gives a finer picture of the same size.
QImage Render(QWidget& widget, qreal scale) {
    QImage image(widget.size() * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    widget.render(&image);
    return image;
}

bool IsRed(QRgb c) { return qRed(c) > 150 && qGreen(c) < 110 && qBlue(c) < 110; }

struct Halves {
    // One differing pixel on the left clears this for good; one on the right sets the flag below.
    bool leftSame = true;
    bool rightDiffers = false;
    int redLeft = 0;
    int redRight = 0;
};

// Both images must have the same size. The split is at 60 percent of the width, rounded down: for
// 30 columns, 0 to 17 are left. Red is counted in the muted picture only.
Halves Compare(const QImage& unmuted, const QImage& muted) {
    Halves h;
    const int split = muted.width() * 6 / 10;
    for (int y = 0; y < muted.height(); ++y) {
        for (int x = 0; x < muted.width(); ++x) {
            const bool same = unmuted.pixel(x, y) == muted.pixel(x, y);
            if (x < split) {
                h.leftSame = h.leftSame && same;
                h.redLeft += IsRed(muted.pixel(x, y));
            } else {
                h.rightDiffers = h.rightDiffers || !same;
                h.redRight += IsRed(muted.pixel(x, y));
            }
        }
    }
    return h;
}

// Muted, the speaker stays a speaker: its cone as before, and a red cross beside it instead of
// the wave, at every screen scale.
TEST(SpeakerPicture, MutedSpeakerKeepsItsConeWithACrossBesideIt) {
    for (qreal scale : {1.0, 2.0, 3.0}) {
        VolumeControl control;
        control.resize(120, 30);
        control.SetLevel(0);
        QAbstractButton* speaker = control.Speaker();
        const QImage unmuted = Render(*speaker, scale);
        speaker->click();
        ASSERT_EQ(control.Trackbar()->value(), 0) << "the click mutes";
        const QImage muted = Render(*speaker, scale);
        const Halves h = Compare(unmuted, muted);
        EXPECT_TRUE(h.leftSame) << scale;
        EXPECT_TRUE(h.rightDiffers) << scale;
        EXPECT_EQ(h.redLeft, 0) << scale;
        // The least amount of red grows with the area: 3, 12 and 27 pixels at scales 1, 2 and 3.
        EXPECT_GE(h.redRight, static_cast<int>(3 * scale * scale)) << scale;
    }
}

}  // namespace
}  // namespace tactivo
