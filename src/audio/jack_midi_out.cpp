/*
 * Turns the marks of a track into MIDI notes, clock pulses and start, continue and stop messages,
 * one JACK period at a time. Process wraps the port's buffer and passes it to the writer, which
 * takes the marks that fall within the span played and places each at its offset in the period.
 * Notes that outlast a period wait in a ring, oldest first, until their end comes due on a clock
 * counted in period frames. Period sets the output, length and last offset that the writer's other
 * methods use, so they work only within it.
 */
#include "audio/jack_midi_out.h"

#include <jack/jack.h>
#include <jack/midiport.h>

#include <algorithm>
#include <cmath>

#include "audio/jack_wave_out.h"
#include "audio/one_run_choice.h"

namespace tactivo {

namespace {

// Channel 10, the General MIDI percussion channel, is 9 on the wire.
constexpr std::uint8_t kNoteOn = 0x99;
constexpr std::uint8_t kNoteOff = 0x89;
constexpr std::uint8_t kReleaseVelocity = 64;
constexpr std::uint8_t kClockPulse = 0xF8;
constexpr std::uint8_t kStart = 0xFA;
constexpr std::uint8_t kContinue = 0xFB;
constexpr std::uint8_t kStop = 0xFC;
constexpr std::uint8_t kMaxVelocity = 127;
constexpr std::int32_t kMaxNote = 127;

OneRunChoice<bool> g_midi;
OneRunChoice<std::string> g_connections;

// A stored value outside 0 to 127 gives way to the setting's default, since a MIDI data byte has
// only seven bits.
std::uint8_t StoredNote(const IntSetting& setting) {
    const std::int32_t note = ReadSetting(setting);
    return static_cast<std::uint8_t>(note >= 0 && note <= kMaxNote ? note : setting.defaultValue);
}

std::optional<std::vector<std::string>> MidiConnections() {
    return ParseJackConnections(ChosenOrStored(g_connections, kJackMidiConnectSetting));
}

// A period's buffer of a JACK MIDI port.
class JackMidiPeriod : public MidiPeriodOut {
public:
    // The buffer belongs to JACK and is good for the current process cycle only, so this object
    // must not outlive it.
    explicit JackMidiPeriod(void* buffer) : buffer_(buffer) {}
    bool Write(std::uint32_t offset, const std::uint8_t* bytes, std::size_t size) override {
        return jack_midi_event_write(buffer_, offset, bytes, size) == 0;
    }

private:
    void* buffer_;
};

}  // namespace

void OverrideJackMidi(std::optional<bool> on, std::optional<std::string> connections) {
    g_midi.Set(on);
    g_connections.Set(std::move(connections));
}

bool JackMidiWanted() { return ChosenOrStored(g_midi, kJackMidiSetting); }

MidiNotes StoredMidiNotes() {
    return MidiNotes{StoredNote(kMidiAccentNoteSetting), StoredNote(kMidiBeatNoteSetting),
                     StoredNote(kMidiClickNoteSetting), StoredNote(kMidiSecondVoiceNoteSetting)};
}

// Level 0 gives 1, 0.5 gives 64 and 1 gives 127. It never gives 0, because a note-on with velocity
// 0 means note-off in MIDI.
std::uint8_t VelocityForLevel(float level) {
    const float clamped = std::clamp(level, 0.0f, 1.0f);
    return static_cast<std::uint8_t>(1 + std::lround(clamped * (kMaxVelocity - 1)));
}

// At least one frame, so a note's end falls after its start.
MidiMarkWriter::MidiMarkWriter(TrackMarkRing& marks, const MidiNotes& notes, std::uint32_t noteFrames)
    : marks_(marks), notes_(notes), noteFrames_(std::max<std::uint32_t>(noteFrames, 1)) {}

void MidiMarkWriter::Period(MidiPeriodOut& out, std::uint32_t frames, const PlayedSpan& played) {
    out_ = &out;
    frames_ = frames;
    lastOffset_ = 0;
    if (played.reset) {
        StopNow();
        paused_ = false;  // the track starts afresh
    } else if (played.standing && Started()) {
        StopNow();
        // Makes the next start a Continue, which tells receivers to resume where they stopped
        // instead of at the beginning.
        paused_ = true;
    }
    if (played.to > played.from && !Started()) {
        // Ends that fall before the start go out first; written later, they would be pushed back
        // to the start's offset.
        ReleaseNotesDue(clock_ + played.at);
        Write(played.at, {paused_ ? kContinue : kStart});
        started_.store(true, std::memory_order_release);
        paused_ = false;
    }
    while (const TrackMark* mark = marks_.Peek()) {
        // This mark and those behind it stay in the ring for a later period, which relies on marks
        // arriving in frame order.
        if (mark->frame >= played.to) break;
        // The marks of frames passed over unheard are let go unplayed.
        if (mark->frame < played.from) {
            marks_.Pop();
            continue;
        }
        // With a span from frame 1000 heard from offset 16, a mark at frame 1100 lands at offset
        // 116.
        const auto offset = static_cast<std::uint32_t>(mark->frame - played.from) + played.at;
        ReleaseNotesDue(clock_ + offset);
        WriteMark(*mark, offset);
        marks_.Pop();
    }
    // In a period of 256 frames a note due at clock_ + 255 ends here; one due at clock_ + 256
    // waits for the next period and ends at its offset 0.
    if (frames > 0) ReleaseNotesDue(clock_ + frames - 1);
    // Advances while the track stands too, so the ends of notes do not depend on the track's
    // position.
    clock_ += frames;
    out_ = nullptr;
}

// Held notes are released even when no start was sent; the stop message goes out only after a
// start. Everything is written at offset 0, so this runs before the period's other events.
void MidiMarkWriter::StopNow() {
    // Nothing held sounds on past the stop.
    while (heldCount_ > 0) {
        ReleaseNow(held_[heldFirst_], 0);
        heldFirst_ = (heldFirst_ + 1) % kMaxHeldNotes;
        --heldCount_;
    }
    if (!Started()) return;
    Write(0, {kStop});
    started_.store(false, std::memory_order_release);
}

void MidiMarkWriter::WriteMark(const TrackMark& mark, std::uint32_t offset) {
    if (mark.kind == TrackMarkKind::kClockPulse) {
        Write(offset, {kClockPulse});
        return;
    }
    const std::uint8_t note = NoteFor(mark.kind);
    // The same note still sounding is ended first, or its later note-off would cut the new one
    // short. Its entry stays in the ring, marked released, and ReleaseNotesDue drops it silently
    // when its time comes.
    for (std::size_t i = 0; i < heldCount_; ++i) {
        HeldNote& held = held_[(heldFirst_ + i) % kMaxHeldNotes];
        if (held.note == note) ReleaseNow(held, offset);
    }
    // With the ring full, the oldest note is cut short to make room.
    if (heldCount_ == kMaxHeldNotes) {
        ReleaseNow(held_[heldFirst_], offset);
        heldFirst_ = (heldFirst_ + 1) % kMaxHeldNotes;
        --heldCount_;
    }
    Write(offset, {kNoteOn, note, VelocityForLevel(mark.level)});
    // All notes have the same length and marks come in time order, so the ring stays sorted by due
    // time and ReleaseNotesDue need only look at its front.
    held_[(heldFirst_ + heldCount_) % kMaxHeldNotes] = HeldNote{clock_ + offset + noteFrames_, note, false};
    ++heldCount_;
}

void MidiMarkWriter::ReleaseNotesDue(std::int64_t due) {
    while (heldCount_ > 0 && held_[heldFirst_].due <= due) {
        HeldNote& held = held_[heldFirst_];
        if (!held.released) {
            // A note already overdue when the period begins is ended at offset 0.
            const auto offset = static_cast<std::uint32_t>(std::clamp<std::int64_t>(held.due - clock_, 0, frames_ - 1));
            Write(offset, {kNoteOff, held.note, kReleaseVelocity});
        }
        heldFirst_ = (heldFirst_ + 1) % kMaxHeldNotes;
        --heldCount_;
    }
}

void MidiMarkWriter::ReleaseNow(HeldNote& held, std::uint32_t offset) {
    if (held.released) return;
    Write(offset, {kNoteOff, held.note, kReleaseVelocity});
    held.released = true;
}

void MidiMarkWriter::Write(std::uint32_t offset, std::initializer_list<std::uint8_t> bytes) {
    // Events go in time order; nothing is ever written before the last one.
    offset = std::max(offset, lastOffset_);
    // An event that finds no buffer or no room is dropped and counted, not retried, and
    // lastOffset_ stays where it was.
    if (out_ == nullptr || frames_ == 0 || !out_->Write(offset, bytes.begin(), bytes.size())) {
        lost_.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    lastOffset_ = offset;
}

std::uint8_t MidiMarkWriter::NoteFor(TrackMarkKind kind) const {
    switch (kind) {
        case TrackMarkKind::kAccent: return notes_.accent;
        case TrackMarkKind::kBeat: return notes_.beat;
        case TrackMarkKind::kClick: return notes_.click;
        // Clock pulses do not get this far, as WriteMark returns on them first.
        default: return notes_.secondVoice;
    }
}

std::unique_ptr<JackMidiOut> JackMidiOut::Register(jack_client_t* client, std::int32_t rate) {
    jack_port_t* port = jack_port_register(client, kMidiPortName, JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    if (port == nullptr) return nullptr;
    return std::unique_ptr<JackMidiOut>(new JackMidiOut(client, port, rate));
}

// The note numbers are read here once, so a changed setting has no effect on a writer already
// made. The note length is worked out in 64 bits before it is narrowed to frames.
JackMidiOut::JackMidiOut(jack_client_t* client, jack_port_t* port, std::int32_t rate)
    : client_(client),
      port_(port),
      writer_(marks_, StoredMidiNotes(), static_cast<std::uint32_t>(std::int64_t{rate} * kNoteMs / 1000)) {}

JackMidiOut::~JackMidiOut() = default;

void JackMidiOut::Process(std::uint32_t frames, const PlayedSpan& played) {
    void* buffer = jack_port_get_buffer(port_, frames);
    // JACK wants a MIDI output buffer cleared in each cycle before events are written to it, or
    // old events could go out again.
    jack_midi_clear_buffer(buffer);
    JackMidiPeriod out(buffer);
    writer_.Period(out, frames, played);
}

// No list means every physical MIDI input, while an empty list means no connections at all. A
// target that fails does not stop the rest; its name is returned. JACK connects only the ports of
// an active client, so activation has to come first.
std::vector<std::string> JackMidiOut::Connect() {
    const std::optional<std::vector<std::string>> wanted = MidiConnections();
    std::vector<std::string> targets;
    if (wanted) {
        targets = *wanted;
    } else if (const char** physical =
                   jack_get_ports(client_, nullptr, JACK_DEFAULT_MIDI_TYPE, JackPortIsPhysical | JackPortIsInput)) {
        for (const char** p = physical; *p != nullptr; ++p) targets.emplace_back(*p);
        // The array comes from JACK and has to go back through jack_free; the names were copied
        // into targets before that.
        jack_free(physical);
    }
    std::vector<std::string> failed;
    for (const std::string& target : targets) {
        if (jack_connect(client_, jack_port_name(port_), target.c_str()) != 0) failed.push_back(target);
    }
    return failed;
}

}  // namespace tactivo
