/*
 * Answers JACK's timebase calls with bars and beats looked up in a fixed beat map. Take hands JACK
 * the map's address, Publish gets it back as its last argument, and Release ends the calls.
 */
#include "audio/jack_timebase.h"

#include <jack/transport.h>

namespace tactivo {

void FillJackPosition(const BeatMap& map, jack_position_t& pos) {
    const BeatPosition at = map.At(pos.frame);
    // Added to the bits already set, so other fields marked valid stay valid.
    pos.valid = static_cast<jack_position_bits_t>(pos.valid | JackPositionBBT);
    pos.bar = at.bar;
    pos.beat = at.beat;
    pos.tick = at.tick;
    pos.bar_start_tick = at.barStartTick;
    pos.beats_per_bar = static_cast<float>(at.beatsPerBar);
    pos.beat_type = static_cast<float>(at.beatType);
    pos.ticks_per_beat = kTicksPerBeat;
    pos.beats_per_minute = at.bpm;
}

bool JackTimebase::Take(jack_client_t* client) {
    if (held_) return true;
    // Unconditional (0): see the class comment.
    held_ = jack_set_timebase_callback(client, 0, &JackTimebase::Publish,
                                       const_cast<BeatMap*>(map_.get())) == 0;
    return held_;
}

// Acts only after a Take that succeeded, so a second call does nothing.
void JackTimebase::Release(jack_client_t* client) {
    if (!held_) return;
    jack_release_timebase(client);
    held_ = false;
}

void JackTimebase::Publish(jack_transport_state_t, jack_nframes_t, jack_position_t* pos, int, void* map) {
    // Every call fills the position for the frame asked about, a relocation's new one too.
    FillJackPosition(*static_cast<const BeatMap*>(map), *pos);
}

}  // namespace tactivo
