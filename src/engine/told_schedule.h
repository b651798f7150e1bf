#pragma once

#include <cstdint>
#include <memory>

#include "engine/practice_channel.h"

namespace tactivo {

// Plays the bars of another schedule and tells each one to the channel as it starts, so that
// a display follows the bars heard whatever made them (the practice trainer, a tempo map, a
// setlist). Player's thread once playing, like any schedule.
class ToldSchedule final : public BarSchedule {
public:
    ToldSchedule(std::unique_ptr<BarSchedule> bars, std::shared_ptr<PracticeChannel> channel);

    bool NextBar(BarPlan& bar) override;

private:
    std::unique_ptr<BarSchedule> bars_;
    std::shared_ptr<PracticeChannel> channel_;
    std::int64_t framesBefore_ = 0;
    std::int64_t beatsBefore_ = 0;
};

}  // namespace tactivo
