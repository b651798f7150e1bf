#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audio/track_marks.h"
#include "settings/setting.h"

// JACK's handles as <jack/types.h> declares them, so that the settings' readers (the options
// page, tactivo-cli) need no JACK header.
typedef struct _jack_client jack_client_t;
typedef struct _jack_port jack_port_t;

namespace tactivo {

// MIDI out of the JACK client: with it on, the client also has a MIDI output port "midi_out"
// that plays every click as a General MIDI percussion note on channel 10, frame-exact within
// the period, and runs a MIDI clock (24 pulses a quarter note) with Start at the first frame
// played and Stop when playback stops.

inline constexpr char kMidiPortName[] = "midi_out";

inline constexpr BoolSetting kJackMidiSetting{kSettingsSubkey, u"JackMidi", false};
// Where midi_out goes, as kJackConnectSetting says for the audio ports: empty for the
// physical MIDI playback ports, "none", or MIDI input ports by full name separated by commas.
inline constexpr TextSetting kJackMidiConnectSetting{kSettingsSubkey, u"JackMidiConnect", u""};
// The notes, 0..127; another value plays the default.
inline constexpr IntSetting kMidiAccentNoteSetting{kSettingsSubkey, u"JackMidiAccentNote", 76};  // Hi Wood Block
inline constexpr IntSetting kMidiBeatNoteSetting{kSettingsSubkey, u"JackMidiBeatNote", 77};      // Low Wood Block
inline constexpr IntSetting kMidiClickNoteSetting{kSettingsSubkey, u"JackMidiClickNote", 37};    // Side Stick
inline constexpr IntSetting kMidiSecondVoiceNoteSetting{kSettingsSubkey, u"JackMidiSecondVoiceNote", 75};  // Claves

// tactivo-cli's one-run choices in place of the stored ones; nothing: the stored one.
void OverrideJackMidi(std::optional<bool> on, std::optional<std::string> connections);
// Whether the next JACK client has midi_out: the override, else the setting.
bool JackMidiWanted();

struct MidiNotes {
    std::uint8_t accent = 76;
    std::uint8_t beat = 77;
    std::uint8_t click = 37;
    std::uint8_t secondVoice = 75;
};
MidiNotes StoredMidiNotes();

// A mark's level as a note's velocity: silence 1, the sound as recorded (or louder) 127.
std::uint8_t VelocityForLevel(float level);

// One period's MIDI buffer, events written in time order.
class MidiPeriodOut {
public:
    virtual ~MidiPeriodOut() = default;
    // False when the buffer has no room: the event is lost.
    virtual bool Write(std::uint32_t offset, const std::uint8_t* bytes, std::size_t size) = 0;
};

// What the audio feed did in one period: it played track frames [from, to) from the period's
// frame `at` on (fewer than the period when it ran dry), after throwing the queue away when
// `reset` (the track then starts again at frame 0). Frames before `from` that a transport
// follower passed over went unheard, and so do their marks. `standing`: the transport a
// follower follows stands, and the track waits where it is.
struct PlayedSpan {
    std::int64_t from = 0;
    std::int64_t to = 0;
    bool reset = false;
    std::uint32_t at = 0;
    bool standing = false;
};

// The MIDI of each period from the marks of the frames it played: a note-on at the mark's
// frame and its note-off noteFrames later (in a later period if need be; a note struck again
// before then is let go first), a clock pulse as 0xF8, Start before the first frame played and
// Stop (after every held note is let go) when the queue is thrown away. A transport that stands
// stops the clock the same way, and the track played on from where it waited sends Continue
// instead of Start. Period runs on the real-time thread alone: no allocation, no lock, no
// system call.
class MidiMarkWriter {
public:
    static constexpr std::size_t kMaxHeldNotes = 64;

    MidiMarkWriter(TrackMarkRing& marks, const MidiNotes& notes, std::uint32_t noteFrames);

    void Period(MidiPeriodOut& out, std::uint32_t frames, const PlayedSpan& played);

    // Between Start and Stop. Any thread.
    bool Started() const { return started_.load(std::memory_order_acquire); }
    // Events that found the period's buffer full. Any thread.
    std::uint64_t Lost() const { return lost_.load(std::memory_order_relaxed); }

private:
    struct HeldNote {
        std::int64_t due = 0;  // writer frames
        std::uint8_t note = 0;
        bool released = false;  // let go early
    };

    void WriteMark(const TrackMark& mark, std::uint32_t offset);
    // Lets go of every held note and sends Stop, at the period's first frame.
    void StopNow();
    // Lets go of the notes due by `due` (writer frames), each at its own offset.
    void ReleaseNotesDue(std::int64_t due);
    void ReleaseNow(HeldNote& held, std::uint32_t offset);
    void Write(std::uint32_t offset, std::initializer_list<std::uint8_t> bytes);
    std::uint8_t NoteFor(TrackMarkKind kind) const;

    TrackMarkRing& marks_;
    const MidiNotes notes_;
    const std::uint32_t noteFrames_;
    std::int64_t clock_ = 0;  // writer frames: every period's frames so far
    std::array<HeldNote, kMaxHeldNotes> held_{};  // in order of their due frames
    std::size_t heldFirst_ = 0;
    std::size_t heldCount_ = 0;
    // The period under way.
    MidiPeriodOut* out_ = nullptr;
    std::uint32_t frames_ = 0;
    std::uint32_t lastOffset_ = 0;
    std::atomic<bool> started_{false};
    bool paused_ = false;  // stopped by a transport that stands: the track goes on from there
    std::atomic<std::uint64_t> lost_{0};
};

// The client's MIDI port with its marks and writer.
class JackMidiOut {
public:
    // How long a note sounds before its note-off.
    static constexpr std::int32_t kNoteMs = 20;

    // Registers midi_out on the client (before it is activated); null when the server refuses.
    static std::unique_ptr<JackMidiOut> Register(jack_client_t* client, std::int32_t rate);
    ~JackMidiOut();

    TrackMarkRing& Marks() { return marks_; }
    const MidiMarkWriter& Writer() const { return writer_; }
    // The process callback's part.
    void Process(std::uint32_t frames, const PlayedSpan& played);
    // Once the client is active: connects the port as the override or the setting says, and
    // returns the ports it could not connect to.
    std::vector<std::string> Connect();

private:
    JackMidiOut(jack_client_t* client, jack_port_t* port, std::int32_t rate);

    jack_client_t* client_;
    jack_port_t* port_;
    TrackMarkRing marks_;
    MidiMarkWriter writer_;
};

}  // namespace tactivo
