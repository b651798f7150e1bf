#pragma once

#include <jack/types.h>

#include <memory>

#include "audio/beat_map.h"

namespace tactivo {

// Writes where pos.frame falls in the map into JACK's bar, beat and tick fields (BBT), and
// marks them valid: what a timebase master tells every client of the transport. Allocates
// nothing, takes no lock and makes no system call.
void FillJackPosition(const BeatMap& map, jack_position_t& pos);

// Tactivo as the JACK timebase master of one client, publishing one beat map: the map's frame
// is the transport's frame (the track follows the transport, its first bar at transport frame
// 0). The master is taken unconditionally: the user asked for it by name, and a program that
// wants it back takes it the same way.
//
// Idle -> Take (the opener's thread, client active) -> master: JACK's process thread calls
// the callback for every period and every relocation -> Release (or the client's close) ->
// idle. The map is the object's for its whole life and never changes, so the callback needs
// no lock: a track that changes is a new stream with a timebase of its own.
class JackTimebase {
public:
    explicit JackTimebase(std::shared_ptr<const BeatMap> map) : map_(std::move(map)) {}
    ~JackTimebase() = default;
    JackTimebase(const JackTimebase&) = delete;
    JackTimebase& operator=(const JackTimebase&) = delete;

    // False when JACK refuses.
    bool Take(jack_client_t* client);
    // Gives the master up, if held; another client may take it then.
    void Release(jack_client_t* client);
    bool Held() const { return held_; }

private:
    static void Publish(jack_transport_state_t state, jack_nframes_t frames, jack_position_t* pos,
                        int newPosition, void* map);

    std::shared_ptr<const BeatMap> map_;
    bool held_ = false;
};

}  // namespace tactivo
