/*
 * Turns a tempo map or a stored setlist into a Song, then plays, steps through, measures and
 * describes it. SongOfMap and SongOfSetlist fill the entries, and MakeSongMaker wraps the song in
 * a factory from which the engine gets its bars, with one schedule part for each entry. Played
 * bars are recorded in the song's shared steps; SongControl looks them up by the heard frame, so
 * the display and the keys follow what is heard, not what is already prepared. SongFrames walks a
 * schedule of its own without an engine.
 */
#include "presets/song.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "base/text_encoding.h"
#include "engine/preset_part.h"
#include "engine/rhythm_tables.h"
#include "engine/tempo_map_schedule.h"
#include "presets/record_names.h"
#include "settings/record_file.h"
#include "settings/setting_text.h"

namespace tactivo {
namespace {

// Takes the label of the map entry in force at the first bar when playback starts at entry; the
// fallback serves when that label is empty.
std::u16string MapTitle(const TempoMap& map, std::size_t entry, std::u16string_view fallback) {
    const std::string& label = map.entries[map.EntryOfBar(0, entry)].label;
    return label.empty() ? std::u16string(fallback) : Utf16FromUtf8(label);
}

std::u16string FileTitle(std::u16string_view path) { return Utf16FromPath(PathFromUtf16(path).filename()); }

std::unique_ptr<RestartableSchedule> PartSchedule(const Song& song, const SongEntry& entry, bool countIn,
                                                  std::int32_t rateHz) {
    // An entry with a problem gets no schedule but still takes its place in the setlist, see
    // BuildSchedule.
    if (!entry.Plays()) return nullptr;
    if (entry.map) {
        return std::make_unique<TempoMapSchedule>(*entry.map, rateHz, song.mapSubdivisions, entry.mapFirst,
                                                  countIn ? song.countInBars : 0);
    }
    const PresetToApply preset = PresetToApplyFrom(*entry.preset);
    // The stored subdivision index counts from 0 and the rhythm wants a count, so index 0 gives 1
    // click a beat and index 2 gives 3.
    const ScheduleRhythm rhythm{rateHz, ClampTempo(preset.tempo), preset.measureIndex.value_or(kDefaultMeasureIndex),
                                preset.subdivisionIndex.value_or(kDefaultSubdivisionIndex) + 1, std::nullopt};
    PracticeOptions options = entry.preset->practice ? entry.preset->practice->Options(rhythm.subdivisions)
                                                     : PracticeOptions{};
    // A song plays no second voice: its sound is the engine's, made for the rhythm it replaces.
    options.polyClicks = 0;
    // The song can turn the exact grid on for a preset, but never turns off one the preset asks
    // for itself.
    options.exactTempo = options.exactTempo || song.exactTempo;
    return std::make_unique<PresetPart>(rhythm, options);
}

std::unique_ptr<SetlistSchedule> BuildSchedule(const Song& song, std::int32_t rateHz, std::size_t first,
                                               bool countIn, std::shared_ptr<SetlistSteps> steps) {
    std::vector<SetlistPart> parts;
    for (std::size_t i = 0; i < song.entries.size(); ++i) {
        const SongEntry& entry = song.entries[i];
        // Every entry adds a part, playable or not, so that a part's number is also its index in
        // song.entries; HeardBar's users rely on this. Only the starting entry may get the
        // count-in.
        parts.push_back({PartSchedule(song, entry, countIn && i == first, rateHz), entry.advance, entry.advanceBars});
    }
    return std::make_unique<SetlistSchedule>(std::move(parts), first, std::move(steps));
}

// The entry that a step of by from entry lands on, passing over those that cannot play.
std::optional<std::size_t> StepTarget(const Song& song, std::size_t entry, int by) {
    std::int64_t target = static_cast<std::int64_t>(entry);
    const int direction = by > 0 ? +1 : -1;
    // Only playable entries use up a step. With entry 2 of 0..3 unplayable, +1 from 1 passes 2 and
    // lands on 3, while +2 from 1 runs off the end and gives nothing rather than stopping at 3.
    // The target is signed so that stepping back from 0 can be seen as -1.
    for (int left = by > 0 ? by : -by; left > 0;) {
        target += direction;
        if (target < 0 || target >= static_cast<std::int64_t>(song.entries.size())) return std::nullopt;
        if (song.entries[static_cast<std::size_t>(target)].Plays()) --left;
    }
    return static_cast<std::size_t>(target);
}

}  // namespace

Song SongOfMap(TempoMap map, std::size_t first, std::u16string title) {
    Song song;
    SongEntry entry;
    // The title has to be read before the map is moved into the entry.
    entry.title = MapTitle(map, first, title);
    entry.mapFirst = first;
    entry.map = std::move(map);
    entry.advance = EntryAdvance::kEnd;
    song.entries.push_back(std::move(entry));
    return song;
}

Song SongOfSetlist(const std::vector<SetlistEntry>& entries, std::size_t first) {
    Song song;
    song.first = first;
    for (const SetlistEntry& stored : entries) {
        SongEntry entry;
        entry.advance = stored.advance;
        entry.advanceBars = stored.advanceBars;
        if (stored.kind == SetlistEntry::Kind::kPreset) {
            entry.title = stored.target;
            RecordFile record;
            // An empty target skips the lookup and becomes a problem like a missing preset. When a
            // record is found, its own spelling of the name replaces the setlist's.
            if (!stored.target.empty() && FindRecordByName(PresetFolder(), stored.target, record)) {
                entry.preset = ReadPresetValues(record);
                entry.title = record.GetText(kRecordNameKey);
            } else {
                entry.problem = "no preset named '" + Utf8FromUtf16(stored.target) + "'";
            }
        } else {
            entry.title = FileTitle(stored.target);
            TempoMapParse parsed = ReadTempoMap(PathFromUtf16(stored.target));
            if (parsed.map) {
                entry.map = std::move(*parsed.map);
            } else {
                entry.problem = parsed.error;
            }
        }
        // Entries that cannot play are kept too, so numbers shown and song.first still match the
        // stored setlist.
        song.entries.push_back(std::move(entry));
    }
    return song;
}

MetronomeEngine::SongMaker MakeSongMaker(std::shared_ptr<const Song> song, std::size_t first, bool countIn) {
    // The factory holds its own share of the song, which therefore outlives the SongControl if the
    // engine keeps the factory longer.
    return [song, first, countIn](std::int32_t rateHz, bool restart,
                                  MetronomeEngine::SongCopy copy) -> std::unique_ptr<BarSchedule> {
        // A look-ahead copy keeps its bars to itself: the played ones are the steps' record.
        auto steps = copy == MetronomeEngine::SongCopy::kPlays ? song->steps : std::make_shared<SetlistSteps>();
        if (!restart) return BuildSchedule(*song, rateHz, first, countIn, std::move(steps));
        // The largest frame asks for the latest bar recorded, whichever copy is being built. With
        // no bar recorded yet the start is first again, and a restart never repeats the count-in.
        const auto bar = song->steps->BarAt(INT64_MAX);
        return BuildSchedule(*song, rateHz, bar ? bar->part : first, false, std::move(steps));
    };
}

SongControl::SongControl(MetronomeEngine& engine, TimerHost& timers, std::shared_ptr<const Song> song,
                         std::function<std::int64_t()> heardFrame)
    : engine_(engine), timers_(timers), song_(std::move(song)), heardFrame_(std::move(heardFrame)) {}

// The timer's callback holds this object's address, so it must not fire after destruction.
SongControl::~SongControl() { timers_.KillTimer(kSwitchTimerId); }

void SongControl::Play() {
    // A step still waiting would otherwise jump away from the first entry soon after the start.
    pending_.reset();
    timers_.KillTimer(kSwitchTimerId);
    engine_.SetSong(MakeSongMaker(song_, song_->first, true));
    if (!engine_.IsPlaying()) engine_.Start();
}

std::optional<SetlistSteps::PlayedBar> SongControl::HeardBar() const {
    return engine_.IsPlaying() ? song_->steps->BarAt(heardFrame_()) : std::nullopt;
}

bool SongControl::Ended() const {
    // A transport rolled past the song's end can be moved back into it.
    if (engine_.FollowsTransport()) return false;
    const std::optional<std::int64_t> end = song_->steps->EndFrame();
    // A waiting step keeps the song from counting as ended, because Switch is about to start it
    // again.
    return end && !pending_ && heardFrame_() >= *end;
}

bool SongControl::Step(int by) {
    const std::optional<SetlistSteps::PlayedBar> bar = HeardBar();
    // Counting from the waiting entry makes quick presses add up: with entry 2 heard and 3
    // waiting, another +1 goes to 4. A step that finds no target returns before pending_ is set,
    // so an earlier one keeps waiting.
    const std::size_t from = pending_ ? *pending_ : bar ? bar->part : song_->first;
    const std::optional<std::size_t> target = StepTarget(*song_, from, by);
    if (!target) return false;
    pending_ = target;
    if (!bar) {
        Switch();  // nothing plays yet: at once
        return true;
    }
    // The bar's end as heard; bars play ahead of what is heard, so the switch is timed here.
    const std::int32_t rate = engine_.Rhythm().beatSound->SampleRate();
    // A bar from frame 88200 of 88200 frames, heard at 132300, has 44100 left: 1000 ms at 44100
    // Hz. The clamps keep the wait from being negative, the division from having a zero divisor
    // and the result within 32 bits.
    const std::int64_t framesLeft = std::max<std::int64_t>(bar->start + bar->frames - heardFrame_(), 0);
    const auto ms = static_cast<std::int32_t>(std::min<std::int64_t>(framesLeft * 1000 / std::max(rate, 1), INT32_MAX));
    timers_.StartTimer(kSwitchTimerId, ms, [this] { Switch(); });
    return true;
}

void SongControl::Switch() {
    if (!pending_) return;
    // The target is copied out first, since clearing pending_ marks the step as done before
    // playback changes.
    const std::size_t target = *pending_;
    pending_.reset();
    engine_.SetSong(MakeSongMaker(song_, target, false));
    if (!engine_.IsPlaying()) engine_.Start();
}

std::u16string SongControl::Status() const {
    const std::optional<SetlistSteps::PlayedBar> bar = HeardBar();
    if (!bar) return {};
    std::u16string text = SongStatus(*song_, *bar);
    if (pending_) {
        text += u" · next: " + DecimalText(static_cast<std::int32_t>(*pending_ + 1)) + u" " +
                song_->entries[*pending_].title;
    }
    return text;
}

std::int64_t SongFrames(const Song& song, std::int32_t rateHz, std::int64_t maxFrames) {
    // On steps of its own, so that nothing a player shares is touched.
    const std::unique_ptr<SetlistSchedule> schedule =
        BuildSchedule(song, rateHz, song.first, true, std::make_shared<SetlistSteps>());
    BarPlan bar;
    std::int64_t frames = 0;
    // maxFrames also stops songs that would go on without end. The last bar may pass it: three
    // bars of 88200 frames make 264600, which a limit of 200000 cuts to 200000.
    while (frames < maxFrames && schedule->NextBar(bar)) {
        // A map that waits for the key has ended for a render.
        if (bar.muted) break;
        frames += bar.Frames();
    }
    return std::min(frames, maxFrames);
}

std::u16string SongStatus(const Song& song, const SetlistSteps::PlayedBar& bar) {
    if (bar.part >= song.entries.size()) return {};
    const SongEntry& entry = song.entries[bar.part];
    std::u16string text;
    if (song.entries.size() > 1) {
        text = DecimalText(static_cast<std::int32_t>(bar.part + 1)) + u"/" +
               DecimalText(static_cast<std::int32_t>(song.entries.size())) + u" ";
    }
    std::u16string title = entry.title;
    // Count-in bars have negative numbers, so they skip both map branches and keep the entry's own
    // title. A map playing alone shows the current part's label in place of its title.
    if (entry.map && song.entries.size() > 1 && bar.number >= 0) {
        // A setlist's map names its file; the part playing follows when it has a label.
        const std::string& label = entry.map->entries[entry.map->EntryOfBar(bar.number, entry.mapFirst)].label;
        if (!label.empty()) title += u" (" + Utf16FromUtf8(label) + u")";
    } else if (entry.map && bar.number >= 0) {
        title = MapTitle(*entry.map, entry.map->EntryOfBar(bar.number, entry.mapFirst), entry.title);
    }
    // The tempo is rounded for display only, halves away from zero: 132.5 shows as 133.
    text += title + u" · " + DecimalText(static_cast<std::int32_t>(std::lround(bar.tempo))) + u" bpm";
    if (bar.number < 0) {
        text += u" · count-in";
    } else if (bar.muted) {
        text += u" · waiting";
    } else {
        text += u" · bar " + DecimalText(static_cast<std::int32_t>(bar.number + 1));
    }
    return text;
}

}  // namespace tactivo
