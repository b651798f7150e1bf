#pragma once

#include <QWidget>
#include <cstdint>
#include <vector>

#include "audio/output_levels.h"

namespace tactivo {

// Peak levels of the sound playing, one horizontal bar a channel, from -60 dB (empty) to
// 0 dB (full); -127 is silence.
class LevelMeter : public QWidget {
public:
    static constexpr int kFloorDb = -60;

    explicit LevelMeter(QWidget* parent = nullptr);

    void SetLevels(const LevelRecord& levels);
    // One channel at silence.
    void Reset();
    const std::vector<std::int8_t>& Levels() const { return levels_; }

    // How much of a bar a level fills, 0..1.
    static double BarFraction(int levelDb);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<std::int8_t> levels_;
};

}  // namespace tactivo
