#include "audio/jack_midi_out.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

namespace tactivo {
namespace {

struct Event {
    std::int64_t frame;  // the writer's frames: periods so far plus the offset
    std::vector<std::uint8_t> bytes;
    bool operator==(const Event&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Event& e) {
    os << "{" << e.frame << std::hex;
    for (std::uint8_t b : e.bytes) os << " " << static_cast<int>(b);
    return os << std::dec << "}";
}

// A period's buffer that keeps what is written, and checks that it comes in time order and
// within the period.
class FakePeriod : public MidiPeriodOut {
public:
    FakePeriod(std::vector<Event>& events, std::int64_t start, std::uint32_t frames, std::size_t& room)
        : events_(events), start_(start), frames_(frames), room_(room) {}
    bool Write(std::uint32_t offset, const std::uint8_t* bytes, std::size_t size) override {
        EXPECT_GE(offset, last_) << "out of order at " << start_ + offset;
        EXPECT_LT(offset, frames_) << "past the period at " << start_;
        last_ = offset;
        if (room_ == 0) return false;
        --room_;
        events_.push_back(Event{start_ + offset, std::vector<std::uint8_t>(bytes, bytes + size)});
        return true;
    }

private:
    std::vector<Event>& events_;
    std::int64_t start_;
    std::uint32_t frames_;
    std::size_t& room_;
    std::uint32_t last_ = 0;
};

constexpr std::uint32_t kNoteFrames = 960;  // 20 ms at 48 kHz
constexpr std::uint32_t kPeriod = 256;

// A writer fed period by period as a JACK callback would, playing the track without a gap
// unless told otherwise.
struct Writer {
    Writer() : ring(std::make_unique<TrackMarkRing>()), writer(*ring, MidiNotes{}, kNoteFrames) {}

    void Mark(std::int64_t frame, TrackMarkKind kind, float level = 1.0f) {
        ASSERT_TRUE(ring->Push(TrackMark{frame, kind, level}));
    }
    // One period that plays `played` track frames (from its first frame on).
    void Period(std::uint32_t played = kPeriod, bool reset = false) {
        if (reset) trackFrame = 0;
        FakePeriod out(events, clock, kPeriod, room);
        writer.Period(out, kPeriod, PlayedSpan{trackFrame, trackFrame + played, reset});
        trackFrame += played;
        clock += kPeriod;
    }
    void Periods(int count) {
        for (int i = 0; i < count; ++i) Period();
    }
    // One period as a transport follower plays it: the span as it says.
    void Span(const PlayedSpan& played) {
        FakePeriod out(events, clock, kPeriod, room);
        writer.Period(out, kPeriod, played);
        trackFrame = played.to;
        clock += kPeriod;
    }

    std::unique_ptr<TrackMarkRing> ring;
    MidiMarkWriter writer;
    std::vector<Event> events;
    std::int64_t clock = 0;
    std::int64_t trackFrame = 0;
    std::size_t room = std::numeric_limits<std::size_t>::max();
};

using Bytes = std::vector<std::uint8_t>;
const Bytes kStart{0xFA};
const Bytes kStop{0xFC};
const Bytes kContinue{0xFB};
const Bytes kClock{0xF8};
Bytes On(std::uint8_t note, std::uint8_t velocity) { return {0x99, note, velocity}; }
Bytes Off(std::uint8_t note) { return {0x89, note, 64}; }

TEST(MidiMarkWriterTest, NotesAndClockGoOutAtTheirFramesOnChannelTenAndNotesEndLater) {
    Writer w;
    w.Mark(0, TrackMarkKind::kClockPulse, 0.0f);
    w.Mark(0, TrackMarkKind::kAccent);
    w.Mark(300, TrackMarkKind::kClick, 0.5f);
    w.Mark(1000, TrackMarkKind::kClockPulse, 0.0f);
    w.Mark(1200, TrackMarkKind::kSecondVoice, 2.0f);
    w.Mark(12000, TrackMarkKind::kBeat, 0.0f);
    w.Periods(60);
    const std::vector<Event> want{
        {0, kStart},         {0, kClock},          {0, On(76, 127)},   {300, On(37, 64)}, {960, Off(76)},
        {1000, kClock},      {1200, On(75, 127)},  {1260, Off(37)},    {2160, Off(75)},   {12000, On(77, 1)},
        {12960, Off(77)},
    };
    EXPECT_EQ(w.events, want);
    EXPECT_TRUE(w.writer.Started());
    EXPECT_EQ(w.writer.Lost(), 0u);
}

TEST(MidiMarkWriterTest, ANoteStruckAgainBeforeItsEndIsLetGoFirst) {
    Writer w;
    w.Mark(0, TrackMarkKind::kBeat);
    w.Mark(500, TrackMarkKind::kBeat);
    w.Mark(700, TrackMarkKind::kAccent);
    w.Periods(12);
    const std::vector<Event> want{
        {0, kStart}, {0, On(77, 127)}, {500, Off(77)}, {500, On(77, 127)}, {700, On(76, 127)},
        {1460, Off(77)}, {1660, Off(76)},
    };
    EXPECT_EQ(w.events, want);
}

TEST(MidiMarkWriterTest, NothingGoesOutBeforeTheFirstFrameIsPlayedAndMarksWaitForTheirFrames) {
    Writer w;
    w.Mark(0, TrackMarkKind::kAccent);
    w.Mark(150, TrackMarkKind::kBeat);
    w.Period(0);    // the queue is still empty
    w.Period(100);  // plays 100 frames, then runs dry
    w.Period();     // track frames 100..355: frame 150 at offset 50
    ASSERT_GE(w.events.size(), 3u);
    EXPECT_EQ(w.events[0], (Event{256, kStart}));
    EXPECT_EQ(w.events[1], (Event{256, On(76, 127)}));
    EXPECT_EQ(w.events[2], (Event{512 + 50, On(77, 127)}));
}

TEST(MidiMarkWriterTest, AResetLetsGoOfEveryNoteThenStopsAndTheNextFramePlayedStartsAgain) {
    Writer w;
    w.Mark(0, TrackMarkKind::kAccent);
    w.Mark(100, TrackMarkKind::kClick);
    w.Mark(5000, TrackMarkKind::kBeat);  // thrown away with the queue
    w.Period();
    w.ring->Reset();
    w.Mark(10, TrackMarkKind::kBeat);  // of the track laid again from frame 0
    w.Period(0, true);                 // the reset, nothing queued yet
    w.Period();
    w.Periods(8);
    const std::vector<Event> want{
        {0, kStart}, {0, On(76, 127)}, {100, On(37, 127)},
        {256, Off(76)}, {256, Off(37)}, {256, kStop},
        {512, kStart}, {522, On(77, 127)}, {1482, Off(77)},
    };
    EXPECT_EQ(w.events, want);
    // A reset before anything played sends no Stop.
    Writer fresh;
    fresh.Period(0, true);
    EXPECT_TRUE(fresh.events.empty());
    EXPECT_FALSE(fresh.writer.Started());
}

// A transport follower hears the track from the middle of a period (a track laid afresh starts
// a little ahead of the transport) and passes over frames it had no time to play: what it
// heard goes out at the period's offsets where it was heard, what it passed over not at all.
// While the transport stands the clock is stopped.
TEST(MidiMarkWriterTest, AFollowersSpanPlaysFromItsOffsetAndDropsTheMarksPassedOver) {
    struct Step {
        PlayedSpan played;
        std::vector<TrackMark> marks = {};  // pushed before the period
        bool forget = false;           // the queue (and its marks) thrown away first
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<Event> want;
    };
    using K = TrackMarkKind;
    const Case cases[] = {
        {"heard from offset 100",
         {{{0, 156, false, 100}, {{0, K::kClockPulse}, {0, K::kAccent, 1.0f}, {100, K::kClick, 1.0f}}}},
         {{100, kStart}, {100, kClock}, {100, On(76, 127)}, {200, On(37, 127)}, {1060, Off(76)}, {1160, Off(37)}}},
        {"frames passed over at the start",
         {{{200, 456, false, 0}, {{50, K::kBeat, 1.0f}, {199, K::kClockPulse}, {200, K::kClockPulse}, {300, K::kAccent, 1.0f}}}},
         {{0, kStart}, {0, kClock}, {100, On(76, 127)}, {1060, Off(76)}}},
        {"passed over, then heard from offset 100",
         {{{200, 356, false, 100}, {{50, K::kBeat, 1.0f}, {300, K::kAccent, 1.0f}}}},
         {{100, kStart}, {200, On(76, 127)}, {1160, Off(76)}}},
        {"a span that only passes over",
         {{{0, 0, false, 0}, {{50, K::kBeat, 1.0f}, {600, K::kAccent, 1.0f}}}, {{500, 500, false, 0}, {}},
          {{500, 700, false, 56}}},
         {{512 + 56, kStart}, {512 + 156, On(76, 127)}, {512 + 156 + 960, Off(76)}}},
        // A note held through a standstill is let go at its own frame, before the first note
        // after it, and one still held is let go after.
        {"notes held from before the span",
         {{{0, 256, false, 0}, {{200, K::kBeat, 1.0f}, {250, K::kClick, 1.0f}}},
          {{256, 256, false, 0}},
          {{256, 256, false, 0}},
          {{256, 256, false, 0}},
          {{256, 356, false, 156}, {{256, K::kAccent, 1.0f}, {300, K::kClockPulse}}}},
         {{0, kStart}, {200, On(77, 127)}, {250, On(37, 127)}, {1160, Off(77)}, {1180, On(76, 127)},
          {1210, Off(37)}, {1224, kClock}, {2140, Off(76)}}},
        {"a new track after the reset, heard from offset 156",
         {{{0, 256, false, 0}, {{100, K::kBeat, 1.0f}, {3000, K::kAccent, 1.0f}}},
          {{0, 0, true, 0}, {}, true},
          {{0, 100, false, 156}, {{0, K::kAccent, 1.0f}, {50, K::kClockPulse}}}},
         {{0, kStart}, {100, On(77, 127)}, {256, Off(77)}, {256, kStop}, {512 + 156, kStart},
          {512 + 156, On(76, 127)}, {512 + 206, kClock}, {512 + 156 + 960, Off(76)}}},
        {"the reset and the new track in one period",
         {{{0, 256, false, 0}, {{100, K::kBeat, 1.0f}}},
          {{0, 100, true, 156}, {{0, K::kAccent, 1.0f}, {40, K::kBeat, 1.0f}}, true}},
         {{0, kStart}, {100, On(77, 127)}, {256, Off(77)}, {256, kStop}, {256 + 156, kStart},
          {256 + 156, On(76, 127)}, {256 + 196, On(77, 127)}, {256 + 156 + 960, Off(76)}, {256 + 196 + 960, Off(77)}}},
        // The transport stands: the clock stops at once, and goes on from there as it rolls again.
        {"a transport that stands, then rolls on",
         {{{0, 256, false, 0}, {{100, K::kBeat, 1.0f}}},
          {{256, 256, false, 0, true}},
          {{256, 256, false, 0, true}},
          {{256, 356, false, 56}, {{300, K::kAccent, 1.0f}}}},
         {{0, kStart}, {100, On(77, 127)}, {256, Off(77)}, {256, kStop}, {768 + 56, kContinue}, {868, On(76, 127)},
          {868 + 960, Off(76)}}},
        {"moved while it stands: the new track starts afresh",
         {{{0, 256, false, 0}, {{100, K::kBeat, 1.0f}}},
          {{256, 256, false, 0, true}},
          {{0, 0, true, 0, true}, {}, true},
          {{0, 100, false, 0}, {{0, K::kAccent, 1.0f}}}},
         {{0, kStart}, {100, On(77, 127)}, {256, Off(77)}, {256, kStop}, {768, kStart}, {768, On(76, 127)},
          {768 + 960, Off(76)}}},
    };
    for (const Case& c : cases) {
        Writer w;
        for (const Step& step : c.steps) {
            if (step.forget) w.ring->Reset();
            for (const TrackMark& mark : step.marks) w.Mark(mark.frame, mark.kind, mark.level);
            w.Span(step.played);
        }
        for (int i = 0; i < 8; ++i) w.Span(PlayedSpan{w.trackFrame, w.trackFrame, false, 0});
        EXPECT_EQ(w.events, c.want) << c.name;
        EXPECT_EQ(w.writer.Lost(), 0u) << c.name;
        EXPECT_EQ(w.ring->Peek(), nullptr) << c.name << ": every mark played or passed over";
    }
}

TEST(MidiMarkWriterTest, AFullBufferLosesTheEventAndCountsIt) {
    Writer w;
    w.room = 2;
    w.Mark(10, TrackMarkKind::kAccent);
    w.Mark(20, TrackMarkKind::kBeat);
    w.Period();
    EXPECT_EQ(w.events, (std::vector<Event>{{0, kStart}, {10, On(76, 127)}}));
    EXPECT_EQ(w.writer.Lost(), 1u);
}

TEST(MidiMarkWriterTest, VelocityRunsFromOneForSilenceToFullForTheSoundAsRecorded) {
    struct Case {
        float level;
        std::uint8_t velocity;
    } cases[] = {{0.0f, 1}, {-1.0f, 1}, {0.5f, 64}, {0.501f, 64}, {1.0f, 127}, {3.98f, 127}, {0.004f, 2}};
    for (const Case& c : cases) EXPECT_EQ(VelocityForLevel(c.level), c.velocity) << c.level;
}

}  // namespace
}  // namespace tactivo
