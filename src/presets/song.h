#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/timer_host.h"
#include "engine/metronome_engine.h"
#include "engine/practice_schedule.h"
#include "engine/setlist_schedule.h"
#include "engine/tempo_map.h"
#include "presets/preset_record.h"
#include "presets/setlist_record.h"

namespace tactivo {

// What plays instead of the front panel's rhythm: a tempo map, or a setlist of presets and
// maps, read once when it is chosen. Every entry is played by a setlist schedule (a map alone
// is a setlist of one entry that ends with the map), so the display and the keys work alike.
struct SongEntry {
    std::u16string title;  // the preset's name, or the map's label (else its file name)
    std::optional<PresetValues> preset;
    std::optional<TempoMap> map;
    std::size_t mapFirst = 0;  // the map's entry to start at
    EntryAdvance advance = EntryAdvance::kKey;
    std::int32_t advanceBars = 0;
    std::string problem;  // why it cannot play (gone, unreadable); empty when it can

    bool Plays() const { return problem.empty(); }
};

struct Song {
    std::vector<SongEntry> entries;
    std::size_t first = 0;
    std::int32_t mapSubdivisions = 1;  // clicks a beat of the maps
    std::int32_t countInBars = 0;      // before the first map, once
    bool exactTempo = false;           // the presets' grid
    std::shared_ptr<SetlistSteps> steps = std::make_shared<SetlistSteps>();
};

// A tempo map to play from its entry first (the label's); the title is for a map without labels.
Song SongOfMap(TempoMap map, std::size_t first, std::u16string title);
// The setlist's entries as they are now: presets by name, maps read from their files.
Song SongOfSetlist(const std::vector<SetlistEntry>& entries, std::size_t first);

// Builds the song's bars from entry first each time playback starts (with the count-in when
// asked); after a restart for a rhythm change it goes on from the entry that played last.
MetronomeEngine::SongMaker MakeSongMaker(std::shared_ptr<const Song> song, std::size_t first, bool countIn);

// Plays a song on the engine and steps through it by the keys: a step goes to the next or
// previous entry that can play at the start of the next bar heard (playback starts again
// there with that entry). Steps pressed before then add up. UI thread only.
class SongControl {
public:
    static constexpr std::uint32_t kSwitchTimerId = 2100;

    // heardFrame: the frame of the playback heard now.
    SongControl(MetronomeEngine& engine, TimerHost& timers, std::shared_ptr<const Song> song,
                std::function<std::int64_t()> heardFrame);
    ~SongControl();
    SongControl(const SongControl&) = delete;
    SongControl& operator=(const SongControl&) = delete;

    // Starts the song from its first entry (its count-in included).
    void Play();
    // +1 the next entry, -1 the previous; false when there is none that way (nothing changes).
    bool Step(int by);
    // The entry a step waits to start; nothing when none waits.
    std::optional<std::size_t> Pending() const { return pending_; }
    // The line for the bar heard now; a step waiting adds where it goes.
    std::u16string Status() const;
    const Song& Playing() const { return *song_; }
    // The bar heard now; nothing while nothing plays.
    std::optional<SetlistSteps::PlayedBar> HeardBar() const;
    // Whether the song has ended by itself and its last frame has been heard; never while the
    // playback follows a transport.
    bool Ended() const;

private:
    void Switch();

    MetronomeEngine& engine_;
    TimerHost& timers_;
    std::shared_ptr<const Song> song_;
    std::function<std::int64_t()> heardFrame_;
    std::optional<std::size_t> pending_;
};

// The bars of the song from its first entry for as long as it plays by itself (at most
// maxFrames); what a render writes.
std::int64_t SongFrames(const Song& song, std::int32_t rateHz, std::int64_t maxFrames);

// The status of the bar heard: "2/7 Blue Bossa · 132 bpm · bar 5" for a setlist,
// "verse · 120 bpm · bar 3" for a map, "count-in" and "waiting" where they apply.
std::u16string SongStatus(const Song& song, const SetlistSteps::PlayedBar& bar);

}  // namespace tactivo
