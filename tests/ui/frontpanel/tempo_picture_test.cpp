/*
 * Paints the tempo panel into an image and checks its pixels: which digit places hold ink, whether
 * a digit looks the same beside other digits, and the colours of frame and field. Places count
 * from 0 for the hundreds to 2 for the ones, and their positions come from the layout function and
 * step of the picture's own header, so the tests follow a change of layout.
 */
#include "ui/frontpanel/tempo_picture.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace tactivo {
namespace {

const QSize kPanel(150, 56);
constexpr int kDigitRows = 45;

QImage Paint(int tempo) {
    QImage image(kPanel, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintTempoPicture(painter, kPanel, tempo, TempoLabelFont(), TempoDigitFont());
    return image;
}

// Dark in all three channels. The frame colour (109, 117, 224) fails on blue and the field colour
// (186, 220, 153) on all three, so neither counts as ink.
bool IsInk(QColor c) { return c.red() < 120 && c.green() < 120 && c.blue() < 120; }

// The right and bottom edges are exclusive, so neighbouring places share no column.
bool HasInk(const QImage& image, int left, int right, int top, int bottom) {
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (IsInk(image.pixelColor(x, y))) return true;
    return false;
}

// Index 3 is allowed too: it gives the right edge of the ones place.
int Place(int index) { return TempoDigitsLeft(kPanel.width(), TempoLabelFont()) + index * kTempoDigitStep; }

bool PlaceHasInk(const QImage& image, int index) {
    return HasInk(image, Place(index), Place(index + 1), 1, kDigitRows);
}

QImage PlaceImage(const QImage& image, int index) {
    return image.copy(Place(index), 1, kTempoDigitStep, kDigitRows);
}

struct DigitCase {
    int tempo;
    bool hundreds, tens, ones;
};

// GoogleTest finds this through the namespace of DigitCase, so it has to stay beside the type;
// failures then name the tempo.
void PrintTo(const DigitCase& c, std::ostream* os) { *os << "tempo " << c.tempo; }

class TempoDigits : public testing::TestWithParam<DigitCase> {};

TEST_P(TempoDigits, LeadingZerosStayBlank) {
    const DigitCase& c = GetParam();
    const QImage image = Paint(c.tempo);
    EXPECT_EQ(PlaceHasInk(image, 0), c.hundreds);
    EXPECT_EQ(PlaceHasInk(image, 1), c.tens);
    EXPECT_EQ(PlaceHasInk(image, 2), c.ones);
}

// 7 leaves two places blank and 92 one, while 10 and 100 show that a zero after a leading digit is
// still drawn.
INSTANTIATE_TEST_SUITE_P(Tempi, TempoDigits,
                         testing::Values(DigitCase{92, false, true, true},
                                         DigitCase{100, true, true, true},
                                         DigitCase{10, false, true, true},
                                         DigitCase{7, false, false, true},
                                         DigitCase{280, true, true, true}));

TEST(TempoPanelPicture, DigitsKeepTheirPlacesWhateverTheOtherDigits) {
    // The 2 of 92 sits exactly where the 2 of 12 and of 202 sit; the 9 of 92 where the 9 of 190 does.
    const QImage t92 = Paint(92);
    EXPECT_EQ(PlaceImage(t92, 2), PlaceImage(Paint(12), 2));
    EXPECT_EQ(PlaceImage(t92, 2), PlaceImage(Paint(202), 2));
    EXPECT_EQ(PlaceImage(t92, 1), PlaceImage(Paint(190), 1));
    // The counterpart of the checks above: 9 and 8 must differ, so the equal pictures are not
    // merely equal blanks.
    EXPECT_NE(PlaceImage(t92, 1), PlaceImage(Paint(82), 1));
}

TEST(TempoPanelPicture, FieldFrameAndLabel) {
    const QImage image = Paint(92);
    EXPECT_EQ(image.pixelColor(0, 0), QColor(109, 117, 224));
    EXPECT_EQ(image.pixelColor(kPanel.width() - 1, kPanel.height() - 1), QColor(109, 117, 224));
    EXPECT_EQ(image.pixelColor(2, kPanel.height() - 2), QColor(186, 220, 153));
    const int labelX = Place(0) + kTempoLabelOffsetX;
    EXPECT_TRUE(HasInk(image, labelX, labelX + 30, kTempoLabelY, kTempoLabelY + 13));
    // The rows above the label must be clear of ink, which pins its top as well as its presence.
    EXPECT_FALSE(HasInk(image, labelX, labelX + 30, 1, kTempoLabelY - 1));
}

}  // namespace
}  // namespace tactivo
