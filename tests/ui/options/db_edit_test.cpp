/*
 * Exercises a decibel level control that pairs a text box with a painted bar, along with the two
 * functions that turn a level into text and back. The fixture shows the control beside a focused
 * field, drives it with simulated keys and mouse moves, and reads the result from its level, text,
 * picture and edit signal. Typed changes signal at once while mouse changes are posted, so the
 * mouse tests run the event loop before they count signals. The last test builds the bar-only look
 * without the fixture.
 */
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPaintEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "ui/options/db_edit.h"

namespace tactivo {
namespace {

const QRgb kRedFill = qRgb(192, 0, 85);
const QRgb kRedEdge = qRgb(135, 10, 22);
const QRgb kGreenFill = qRgb(153, 204, 102);
const QRgb kGreenEdge = qRgb(102, 153, 51);
const QRgb kGreyFill = qRgb(167, 174, 166);
const QRgb kDisabled = qRgb(128, 128, 128);

// A text-mode control as the options page has it, next to a field that has the focus,
// shown so it gets mouse and paint events.
class LevelEdit : public testing::Test {
protected:
    void SetUp() override {
        other.setGeometry(0, 0, 80, 22);
        edit.setGeometry(0, 30, 300, 22);
        page.resize(320, 60);
        page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
        other.setFocus();
    }
    int EditedCount() {
        QCoreApplication::processEvents();  // mouse changes are posted
        return static_cast<int>(spy.count());
    }
    QImage Picture() { return edit.grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // Columns holding any pixel of the colours.
    std::vector<int> ColumnsWith(const QImage& image, std::initializer_list<QRgb> colours) {
        std::vector<int> columns;
        for (int x = 0; x < image.width(); ++x) {
            for (int y = 0; y < image.height(); ++y) {
                // The qRgb constants are opaque, so the alpha bits are forced on here and the
                // comparison depends on red, green and blue alone.
                const QRgb p = image.pixel(x, y) | 0xFF000000u;
                if (std::find(colours.begin(), colours.end(), p) != colours.end()) {
                    columns.push_back(x);
                    break;
                }
            }
        }
        return columns;
    }

    // The page is declared first so that it is destroyed last. The field and the control then
    // detach themselves from it; a page destroyed before them would try to delete these members as
    // its children.
    QWidget page;
    QLineEdit other{&page};
    LDBEdit edit{&page};
    QSignalSpy spy{&edit, &LDBEdit::levelEdited};
};

struct TypingCase {
    const char* text;
    int level;
    bool edited;
};

class Typing : public LevelEdit, public testing::WithParamInterface<TypingCase> {};

TEST_P(Typing, SetsTheLevelAndLeavesTheTextAlone) {
    const TypingCase& c = GetParam();
    QTest::keyClicks(edit.TextBox(), QString::fromUtf8(c.text));
    EXPECT_EQ(edit.GetLevel(), c.level);
    EXPECT_EQ(edit.TextBox()->text().toStdString(), c.text);
    // The test asks whether a signal came, not how many, because one text can change the level
    // more than once: "99" gives 9 after the first key and the limit of 12 after the second.
    EXPECT_EQ(spy.count() > 0, c.edited);  // sent at once, not posted
}

// 300 reduced to 8 bits is 300 - 256 = 44, which the control's range then limits to 12. "abc"
// leaves the level at 0, so there is no change to send.
INSTANTIATE_TEST_SUITE_P(Texts, Typing,
                         testing::Values(TypingCase{"-6dB", -6, true}, TypingCase{"abc", 0, false},
                                         TypingCase{"99", 12, true}, TypingCase{"300", 12, true},
                                         TypingCase{"--5", 5, true}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(LevelText, ParsesLikeTheTextBox) {
    EXPECT_EQ(ParseLevelText(QStringLiteral("300")), 44);
    EXPECT_EQ(ParseLevelText(QStringLiteral("--5")), 5);
    EXPECT_EQ(ParseLevelText(QStringLiteral("-")), 0);
    EXPECT_EQ(ParseLevelText(QStringLiteral("-128dB")), -128);
    // The lowest 8-bit level is written as dashes instead of a number, although the parser accepts
    // "-128dB" as a number.
    EXPECT_EQ(LevelText(-128).toStdString(), "--dB");
    EXPECT_EQ(LevelText(-6).toStdString(), "-6dB");
    EXPECT_EQ(LevelText(0).toStdString(), "0dB");
    EXPECT_EQ(LevelText(12).toStdString(), "+12dB");
    EXPECT_EQ(ParseLevelText(LevelText(12)), 12);
}

TEST_F(LevelEdit, DraggingTheThumbToEitherEndReachesTheRangeLimits) {
    const QPoint thumb = edit.ThumbRect().center();
    QTest::mouseMove(&edit, thumb);
    EXPECT_TRUE(edit.HasCapture());  // hovering the thumb takes it
    QTest::mousePress(&edit, Qt::LeftButton, {}, thumb);
    QTest::mouseMove(&edit, QPoint(-50, thumb.y()));
    EXPECT_EQ(edit.GetLevel(), LDBEdit::kInitialMinimum);
    EXPECT_EQ(edit.TextBox()->text().toStdString(), "-36dB");
    QTest::mouseMove(&edit, QPoint(edit.width() + 50, thumb.y()));
    EXPECT_EQ(edit.GetLevel(), LDBEdit::kInitialMaximum);
    QTest::mouseRelease(&edit, Qt::LeftButton, {}, QPoint(edit.width() + 50, thumb.y()));
    // One signal for the jump from 0 to the minimum and one for the jump to the maximum. The
    // release happens where the last move ended, so it adds none.
    EXPECT_EQ(EditedCount(), 2);
    EXPECT_FALSE(edit.HasCapture());
}

TEST_F(LevelEdit, AClickWithoutMovingSetsTheLevelOnRelease) {
    // A bar of 240 pixels: 5 pixels a decibel.
    edit.resize(edit.TextWidth() + 240, edit.height());
    const QPoint quarter(edit.TextWidth() + 60, 10);
    QTest::mousePress(&edit, Qt::LeftButton, {}, quarter);
    EXPECT_EQ(edit.GetLevel(), 0);
    QTest::mouseRelease(&edit, Qt::LeftButton, {}, quarter);
    // 60 pixels at 5 pixels a decibel is 12 dB above the minimum, so the level is -36 + 12 = -24.
    // The press alone left it at 0.
    EXPECT_EQ(edit.GetLevel(), -36 + 48 / 4);
    EXPECT_EQ(spy.count(), 0);  // posted, not sent
    EXPECT_EQ(EditedCount(), 1);
    EXPECT_TRUE(other.hasFocus());
}

TEST_F(LevelEdit, LeavingTheThumbWithoutAButtonReleasesIt) {
    QTest::mouseMove(&edit, edit.ThumbRect().center());
    EXPECT_TRUE(edit.HasCapture());
    EXPECT_EQ(edit.cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseMove(&edit, QPoint(edit.width() - 3, 10));
    EXPECT_FALSE(edit.HasCapture());
    EXPECT_EQ(edit.cursor().shape(), Qt::ArrowCursor);
}

TEST_F(LevelEdit, SetLevelLimitsAndNeverNotifies) {
    edit.SetLevel(40);
    EXPECT_EQ(edit.GetLevel(), 12);
    edit.SetLevel(-100);
    EXPECT_EQ(edit.GetLevel(), -36);
    // The maximum is passed first and the minimum second. Without the wider range the next call
    // would stop at -36.
    edit.SetRange(0, -128);
    edit.SetLevel(-128);
    edit.ShowLevel();
    EXPECT_EQ(edit.TextBox()->text().toStdString(), "--dB");
    EXPECT_EQ(edit.GetLevel(), -128);
    EXPECT_EQ(EditedCount(), 0);
}

TEST_F(LevelEdit, NoRedAtZeroAndANarrowRedSegmentAtOneDecibel) {
    edit.SetLevel(0);
    EXPECT_TRUE(ColumnsWith(Picture(), {kRedFill, kRedEdge}).empty());
    edit.SetLevel(1);
    const std::vector<int> red = ColumnsWith(Picture(), {kRedFill, kRedEdge});
    ASSERT_FALSE(red.empty());
    const int zero = edit.ZeroPosition();
    // The pixel width of one decibel at this size, which bounds how wide the red may be. One extra
    // column left of zero is allowed.
    const int step = edit.LevelPosition(1) - zero;
    EXPECT_GE(red.front(), zero - 1);
    EXPECT_LE(red.back(), zero + step);
    EXPECT_LE(static_cast<int>(red.size()), step + 1);
}

TEST_F(LevelEdit, GreenRunsUpToTheLevelBelowZero) {
    edit.SetLevel(-12);
    const std::vector<int> green = ColumnsWith(Picture(), {kGreenFill});
    ASSERT_FALSE(green.empty());
    EXPECT_EQ(green.front(), edit.BarLeft());
    EXPECT_LT(green.back(), edit.LevelPosition(-12));
    EXPECT_FALSE(ColumnsWith(Picture(), {kGreyFill}).empty());
}

TEST_F(LevelEdit, ADisabledControlIsGrey) {
    // A level above zero gives an enabled bar a red part, so the absence of red below comes from
    // disabling it.
    edit.SetLevel(6);
    edit.setEnabled(false);
    const QImage picture = Picture();
    EXPECT_TRUE(ColumnsWith(picture, {kRedFill, kRedEdge, kGreenFill, kGreenEdge, kGreyFill}).empty());
    EXPECT_FALSE(ColumnsWith(picture, {kDisabled}).empty());
    EXPECT_FALSE(edit.TextBox()->isEnabled());
}

// Records the rectangles of the paint requests a widget gets.
struct PaintWatcher : QObject {
    std::vector<QRect> rects;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) rects.push_back(static_cast<QPaintEvent*>(event)->rect());
        // Returning false passes the event on, so the control still paints itself while it is
        // being watched.
        return false;
    }
};

TEST_F(LevelEdit, ALevelChangeRepaintsOnlyTheBandBetweenTheTwoPositions) {
    // Paint requests left over from showing the page must be handled before the watcher is
    // installed, or a repaint of the whole control would be recorded and break the width check.
    QCoreApplication::processEvents();
    PaintWatcher watcher;
    edit.installEventFilter(&watcher);
    const int from = edit.LevelPosition(0);
    const int to = edit.LevelPosition(-3);
    edit.SetLevel(-3);
    QCoreApplication::processEvents();
    ASSERT_FALSE(watcher.rects.empty());
    for (const QRect& r : watcher.rects) {
        EXPECT_GE(r.left(), to - LDBEdit::kBandMargin);
        EXPECT_LE(r.right(), from + LDBEdit::kBandMargin);
        EXPECT_LT(r.width(), edit.width() / 2);
    }
}

TEST(BarOnlyLevelEdit, KeypadPlusAndMinusStepWithoutNotifying) {
    LDBEdit edit(nullptr, LDBEdit::Look::kBarOnly);
    QSignalSpy spy(&edit, &LDBEdit::levelEdited);
    EXPECT_TRUE(edit.IsBarOnly());
    QTest::keyClick(&edit, Qt::Key_Plus, Qt::KeypadModifier);
    QTest::keyClick(&edit, Qt::Key_Plus, Qt::KeypadModifier);
    QTest::keyClick(&edit, Qt::Key_Minus, Qt::KeypadModifier);
    QTest::keyClick(&edit, Qt::Key_Plus);  // the main keyboard's + is not a step
    // Two keypad steps up and one down leave 1; a step taken for the main keyboard's plus would
    // give 2.
    EXPECT_EQ(edit.GetLevel(), 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(spy.count(), 0);
}

}  // namespace
}  // namespace tactivo
