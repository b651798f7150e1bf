#include "ui/frontpanel/volume_control.h"

#include <QPainter>
#include <QPainterPath>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <algorithm>

#include "ui/framework/command_bridge.h"
#include "ui/frontpanel/volume_level.h"

namespace tactivo {
namespace {

constexpr int kTrackbarLeft = 9;
constexpr int kTrackbarTop = 1;
constexpr int kTrackbarWidthMargin = 31;
constexpr int kTrackbarMinHeight = 26;
constexpr QSize kSpeakerSize{9, 11};
constexpr int kSpeakerAboveThumb = 6;

// The owner-drawn speaker: a cone in the left part, and in the right part a sound wave, or a
// small cross while muted. Drawn as paths in the button's own units, so it stays sharp at any
// screen scale.
class SpeakerButton : public QAbstractButton {
public:
    using QAbstractButton::QAbstractButton;
    void SetMuted(bool muted) {
        muted_ = muted;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal w = width();
        const qreal h = height();
        const QColor ink = isDown() ? palette().color(QPalette::Highlight)
                                    : palette().color(QPalette::ButtonText);
        QPainterPath cone;
        cone.moveTo(0, h * 0.36);
        cone.lineTo(w * 0.2, h * 0.36);
        cone.lineTo(w * 0.55, h * 0.1);
        cone.lineTo(w * 0.55, h * 0.9);
        cone.lineTo(w * 0.2, h * 0.64);
        cone.lineTo(0, h * 0.64);
        cone.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawPath(cone);

        // The right part: from 0.65 w to the edge, centred on the middle of the height.
        const qreal left = w * 0.65;
        const qreal size = w - left;
        const QRectF mark(left, (h - size) / 2, size, size);
        p.setBrush(Qt::NoBrush);
        QPen pen(muted_ ? kMutedInk : ink, std::max<qreal>(1.0, w * 0.12));
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        if (muted_) {
            const qreal inset = pen.widthF() / 2;
            const QRectF cross = mark.adjusted(inset, inset, -inset, -inset);
            p.drawLine(cross.topLeft(), cross.bottomRight());
            p.drawLine(cross.topRight(), cross.bottomLeft());
        } else {
            // A wave around the cone's mouth: an arc of the circle through the mark's height.
            const QRectF circle(left - size, mark.top() - size * 0.25, 2 * size, size * 1.5);
            p.drawArc(circle, -50 * 16, 100 * 16);
        }
    }

private:
    static inline const QColor kMutedInk{200, 30, 30};
    bool muted_ = false;
};

}  // namespace

VolumeControl::VolumeControl(QWidget* parent)
    : LPaintedControl(parent), trackbar_(new QSlider(Qt::Horizontal, this)),
      speaker_(new SpeakerButton(this)) {
    setAutoFillBackground(false);
    trackbar_->setRange(0, kTrackbarMax);
    trackbar_->setTickPosition(QSlider::NoTicks);
    trackbar_->setSingleStep(1);
    trackbar_->setPageStep(10);
    trackbar_->setValue(TrackbarPosition(level_));
    trackbar_->setAttribute(Qt::WA_TranslucentBackground);
    SetControlId(*trackbar_, kTrackbarId);
    SetControlId(*speaker_, kSpeakerId);
    speaker_->setCursor(Qt::PointingHandCursor);
    speaker_->setFocusPolicy(Qt::NoFocus);
    setFocusProxy(trackbar_);
    connect(trackbar_, &QSlider::valueChanged, this, &VolumeControl::OnTrackbarMoved);
    connect(trackbar_, &QSlider::sliderMoved, this, [this](int position) {
        trackbar_->setToolTip(QString::number(position));
    });
    connect(speaker_, &QAbstractButton::clicked, this, &VolumeControl::ToggleMute);
}

void VolumeControl::SetLevel(int levelDb) {
    level_ = static_cast<std::int8_t>(std::clamp(levelDb, kVolumeLowestDb, kVolumeHighestDb));
    settingQuietly_ = true;
    trackbar_->setValue(TrackbarPosition(level_));
    settingQuietly_ = false;
    static_cast<SpeakerButton*>(speaker_)->SetMuted(trackbar_->value() == 0);
}

// Every way the user moves the trackbar counts, Home and End included: the level always
// matches what the trackbar shows.
void VolumeControl::OnTrackbarMoved(int position) {
    static_cast<SpeakerButton*>(speaker_)->SetMuted(position == 0);
    if (settingQuietly_) return;
    level_ = static_cast<std::int8_t>(TrackbarLevelDb(position));
    emit levelChosen();
}

void VolumeControl::ToggleMute() {
    if (trackbar_->value() > 0) {
        unmutedPosition_ = trackbar_->value();
        trackbar_->setValue(0);
    } else {
        trackbar_->setValue(std::max(unmutedPosition_, 1));
    }
}

void VolumeControl::Draw(QPainter& painter) {
    painter.fillRect(rect(), palette().color(QPalette::Button));
}

void VolumeControl::OnSize() {
    const int h = std::max(height() - 3, kTrackbarMinHeight);
    trackbar_->setGeometry(kTrackbarLeft, kTrackbarTop, std::max(0, width() - kTrackbarWidthMargin), h);
    QStyleOptionSlider option;
    option.initFrom(trackbar_);
    option.orientation = Qt::Horizontal;
    option.minimum = trackbar_->minimum();
    option.maximum = trackbar_->maximum();
    option.sliderPosition = trackbar_->value();
    const QRect thumb = trackbar_->style()->subControlRect(QStyle::CC_Slider, &option,
                                                           QStyle::SC_SliderHandle, trackbar_);
    const int thumbTop = kTrackbarTop + thumb.top();
    // 6 pixels above the thumb's middle: the speaker sits level with the thumb.
    const int y = std::max(0, thumbTop + thumb.height() / 2 - kSpeakerAboveThumb);
    speaker_->setGeometry(QRect(QPoint(0, y), kSpeakerSize));
}

}  // namespace tactivo
