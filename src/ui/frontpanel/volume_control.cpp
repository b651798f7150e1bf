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

// The owner-drawn speaker: a cone, crossed out while muted.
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
        cone.moveTo(0, h * 0.35);
        cone.lineTo(w * 0.35, h * 0.35);
        cone.lineTo(w * 0.8, 0);
        cone.lineTo(w * 0.8, h);
        cone.lineTo(w * 0.35, h * 0.65);
        cone.lineTo(0, h * 0.65);
        cone.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawPath(cone);
        if (muted_) {
            p.setPen(QPen(QColor(200, 30, 30), 1.4));
            p.drawLine(QPointF(0, 0), QPointF(w, h));
            p.drawLine(QPointF(w, 0), QPointF(0, h));
        }
    }

private:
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
