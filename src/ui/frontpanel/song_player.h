#pragma once

#include <QString>
#include <filesystem>
#include <memory>
#include <optional>

#include "base/timer_host.h"
#include "presets/song.h"

namespace tactivo {

class MetronomeEngine;
struct SetlistStart;

// The main window's song: a tempo map opened from the File menu or a setlist played from the
// setlist window, on the engine in place of the front panel's rhythm until Leave. The steps
// of Page Down and Page Up come here. UI thread only.
class SongPlayer {
public:
    SongPlayer(MetronomeEngine& engine, TimerHost& timers);
    ~SongPlayer();

    // Reads and plays the map; the reason when it cannot (nothing changes then).
    std::optional<QString> PlayMap(const std::filesystem::path& path);
    // Plays the stored setlist from the entry; the reason when nothing of it can play.
    std::optional<QString> PlaySetlist(const SetlistStart& start);
    // The front panel's rhythm again, once playback has stopped.
    void Leave();

    bool Active() const { return static_cast<bool>(control_); }
    // The song has ended by itself and its last frame has been heard.
    bool Ended() const { return control_ && control_->Ended(); }
    // +1 the next entry, -1 the previous, at the end of the bar heard; false with no song or
    // no entry that way.
    bool Step(int by);
    // Whether the song is a setlist rather than a single tempo map.
    bool PlaysSetlist() const { return control_ && setlist_; }
    // What the status bar shows while the song plays: the entry, its tempo and bar.
    QString Status() const;
    // The tempo of the bar heard, rounded, for the front panel to show; nothing while none plays.
    std::optional<std::int32_t> HeardTempo() const;

private:
    std::optional<QString> Play(Song song, bool setlist);

    MetronomeEngine& engine_;
    TimerHost& timers_;
    std::unique_ptr<SongControl> control_;
    bool setlist_ = false;
};

}  // namespace tactivo
