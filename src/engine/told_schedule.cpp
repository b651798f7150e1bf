/*
 * Passes on the bars of the wrapped schedule, publishing each with the frames and beats that came
 * before it.
 */
#include "engine/told_schedule.h"

namespace tactivo {

ToldSchedule::ToldSchedule(std::unique_ptr<BarSchedule> bars, std::shared_ptr<PracticeChannel> channel)
    : bars_(std::move(bars)), channel_(std::move(channel)) {}

bool ToldSchedule::NextBar(BarPlan& bar) {
    if (!bars_->NextBar(bar)) return false;
    // Must precede the additions below, which count this bar too.
    channel_->Publish(PlayingBarOf(bar, framesBefore_, beatsBefore_));
    framesBefore_ += bar.Frames();
    beatsBefore_ += bar.beats;
    return true;
}

}  // namespace tactivo
