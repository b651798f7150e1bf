/*
 * Builds the song that a tempo map or a stored setlist describes and hands it to the session's
 * engine. A builder for either source fills a local Song, StartSong then adds what comes from the
 * engine and the settings, and only after that is the song frozen as const and shared between the
 * engine's song maker and the caller. A failure returns before the engine or the caller's pointer
 * is touched.
 */
#include "cli/song_request.h"

#include <filesystem>

#include "base/text_encoding.h"
#include "cli/cli_status.h"
#include "engine/engine_settings.h"
#include "settings/setting.h"

namespace tactivo::cli {
namespace {

int MapSong(const CommandLine& line, Song& song) {
    const std::filesystem::path path(*line.song.mapPath);
    TempoMapParse parsed = ReadTempoMap(path);
    if (!parsed.map) return Report(kExitBadInput, parsed.error);
    // Without a label the map starts at its first entry, index 0; with an unknown label nothing
    // plays, rather than the map from its start.
    std::size_t first = 0;
    if (line.song.label) {
        const std::optional<std::size_t> labelled = parsed.map->EntryLabelled(*line.song.label);
        if (!labelled) {
            return Report(kExitBadInput, "no label '" + *line.song.label + "' in " + path.string());
        }
        first = *labelled;
    }
    song = SongOfMap(std::move(*parsed.map), first, Utf16FromPath(path.filename()));
    song.countInBars = line.run.practice.options.countInBars;
    return kExitOk;
}

int SetlistSong(const CommandLine& line, Song& song) {
    const std::string& name = *line.song.setlistName;
    const std::optional<SetlistSummary> setlist = FindSetlist(Utf16FromUtf8(name));
    if (!setlist) return Report(kExitBadInput, "no setlist named '" + name + "'");
    const std::size_t count = setlist->entries.size();
    const std::int32_t entry = line.song.entry.value_or(1);
    // An empty setlist ends here as well: entry defaults to 1, which is more than its count of 0.
    if (static_cast<std::size_t>(entry) > count) {
        return Report(kExitBadInput, "'--entry' " + std::to_string(entry) + " is out of range (1.." +
                                         std::to_string(count) + ": the entries of '" + name + "')");
    }
    song = SongOfSetlist(setlist->entries, static_cast<std::size_t>(entry - 1));
    bool anyPlays = false;
    for (const SongEntry& part : song.entries) {
        // Said once here; the setlist plays on without them.
        if (!part.Plays()) Report(kExitOk, "skipping '" + Utf8FromUtf16(part.title) + "': " + part.problem);
        anyPlays = anyPlays || part.Plays();
    }
    if (!anyPlays) return Report(kExitBadInput, "nothing in the setlist '" + name + "' can play");
    return kExitOk;
}

}  // namespace

int StartSong(const CommandLine& line, EngineSession& session, std::shared_ptr<const Song>& song) {
    if (!line.song.Any()) return kExitOk;
    Song made;
    const int status = line.song.mapPath ? MapSong(line, made) : SetlistSong(line, made);
    if (status != kExitOk) return status;
    // The engine's subdivision is an index from 0: with --subdiv it becomes a click count below by
    // adding 1, so index 1 gives 2 clicks a beat.
    MetronomeEngine& engine = session.engine();
    // Maps click once a beat unless --subdiv says otherwise; presets bring their own.
    made.mapSubdivisions = line.run.subdivisionName ? engine.GetSubdivision() + 1 : 1;
    made.exactTempo = ReadSetting(kExactTempoSetting);
    auto shared = std::make_shared<const Song>(std::move(made));
    engine.SetSong(MakeSongMaker(shared, shared->first, true));
    song = std::move(shared);
    return kExitOk;
}

}  // namespace tactivo::cli
