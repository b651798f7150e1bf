/*
 * Starts, steps and ends the song that plays on the engine in place of the front panel's rhythm.
 * PlayMap and PlaySetlist each build a Song, or return a text for the user before the running one
 * is touched; both end in Play, which swaps in a new SongControl. The remaining methods go by
 * control_: while it is null they do nothing or give an empty answer.
 */
#include "ui/frontpanel/song_player.h"

#include <cmath>

#include "base/text_encoding.h"
#include "engine/engine_settings.h"
#include "engine/metronome_engine.h"
#include "settings/setting.h"
#include "ui/framework/core_texts.h"
#include "ui/framework/qt_text.h"
#include "ui/presets/setlist_window.h"

namespace tactivo {

SongPlayer::SongPlayer(MetronomeEngine& engine, TimerHost& timers) : engine_(engine), timers_(timers) {}

SongPlayer::~SongPlayer() = default;

std::optional<QString> SongPlayer::PlayMap(const std::filesystem::path& path) {
    TempoMapParse parsed = ReadTempoMap(path);
    if (!parsed.map) return CoreShown(Utf16FromUtf8(parsed.error));
    return Play(SongOfMap(std::move(*parsed.map), 0, Utf16FromPath(path.filename())), false);
}

std::optional<QString> SongPlayer::PlaySetlist(const SetlistStart& start) {
    const std::optional<SetlistSummary> setlist = FindSetlist(start.name);
    if (!setlist) return Tr("SongPlayer", "The setlist \"%1\" has gone.").arg(QtText(start.name));
    Song song = SongOfSetlist(setlist->entries, start.entry);
    bool anyPlays = false;
    // One playable entry is enough; with none, the return below leaves the current song as it was.
    for (const SongEntry& entry : song.entries) anyPlays = anyPlays || entry.Plays();
    if (!anyPlays) return Tr("SongPlayer", "Nothing in the setlist \"%1\" can play.").arg(QtText(setlist->name));
    return Play(std::move(song), true);
}

std::optional<QString> SongPlayer::Play(Song song, bool setlist) {
    // Leave does not reset this flag, so PlaysSetlist counts it only while control_ exists.
    setlist_ = setlist;
    // The song's fields must be set before the move below, after which it is shared as const.
    song.exactTempo = ReadSetting(kExactTempoSetting);
    // A map clicks once a beat here, as its file says nothing of subdivisions.
    song.mapSubdivisions = 1;
    // The count-in chosen for the front panel leads into a song's first map too.
    song.countInBars = engine_.Practice().countInBars;
    // Assigning alone would build the new control while the old one still existed on the same
    // engine.
    control_.reset();
    control_ = std::make_unique<SongControl>(engine_, timers_, std::make_shared<const Song>(std::move(song)),
                                             [this] { return engine_.HeardFrame().value_or(0); });
    control_->Play();
    return std::nullopt;
}

void SongPlayer::Leave() {
    if (!control_) return;
    control_.reset();
    engine_.SetSong({});
}

std::optional<std::int32_t> SongPlayer::HeardTempo() const {
    if (!control_) return std::nullopt;
    const std::optional<SetlistSteps::PlayedBar> bar = control_->HeardBar();
    if (!bar) return std::nullopt;
    // Halves round away from zero: 92.5 gives 93.
    return static_cast<std::int32_t>(std::lround(bar->tempo));
}

bool SongPlayer::Step(int by) { return control_ && control_->Step(by); }

QString SongPlayer::Status() const {
    if (!control_) return {};
    if (!engine_.IsPlaying()) return {};
    return CoreShown(control_->Status());
}

}  // namespace tactivo
