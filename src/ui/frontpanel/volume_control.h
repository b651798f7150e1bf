#pragma once

#include <QAbstractButton>
#include <cstdint>

#include "ui/framework/painted_control.h"

class QSlider;

namespace tactivo {

// The master level: a speaker button and a trackbar on a button-face background. The trackbar
// runs 0..100 across -48..0 dB; the bottom means silence. Moving it stores the level and
// reports levelChosen; the engine's answer comes back through SetLevel. The speaker mutes and
// unmutes.
class VolumeControl : public LPaintedControl {
    Q_OBJECT
public:
    static constexpr int kControlId = 103;
    static constexpr int kTrackbarId = 100;
    static constexpr int kSpeakerId = 101;

    explicit VolumeControl(QWidget* parent = nullptr);

    // The level the engine reports (clamped to the range); moves the trackbar quietly.
    void SetLevel(int levelDb);
    // The level last chosen or reported.
    std::int8_t Level() const { return level_; }
    QSlider* Trackbar() const { return trackbar_; }
    QAbstractButton* Speaker() const { return speaker_; }

signals:
    void levelChosen();

protected:
    void Draw(QPainter& painter) override;
    void OnSize() override;

private:
    void OnTrackbarMoved(int position);
    void ToggleMute();

    QSlider* trackbar_;
    QAbstractButton* speaker_;
    std::int8_t level_ = 0;
    int unmutedPosition_ = 100;
    bool settingQuietly_ = false;
};

}  // namespace tactivo
