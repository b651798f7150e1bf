/*
 * Plays a Layer III stream as integer samples with seeking by sample position. Construction has a
 * fixed order: Probe finds the stream's bounds and first frame, CountFrames settles the frame
 * count, OpenDecoder prepares mpg123, and Seek(0) decodes up to the start. Read then copies from
 * the one frame in decoded_ and has DecodeNextFrame refill it. nextFrame_ and nextOffset_ describe
 * the frame to decode next and move together. frameOffsets_ grows as frames are passed, so that
 * Locate can start a later seek near its target instead of walking from the first frame.
 */
#include "audio/mp3_source.h"

#include <mpg123.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

#include "audio/frame_math.h"

namespace tactivo {

namespace {

// Four times kDecoderScale: a decoder value of 1.0 becomes 524288, so peaks up to 4.0 pass before
// the clamp acts.
constexpr std::int32_t kMp3Peak = 0x200000;
constexpr float kDecoderScale = 524288.0f;
// Samples a Layer III decoder puts out ahead of the signal; DecoderDelay adds the encoder's own.
constexpr std::int32_t kDecoderDelaySamples = 529;
constexpr std::int64_t kPreRollFrames = 23;
// A stream with more possible frames gets a coarser index (indexStep_ above 1), not a longer one.
constexpr std::int64_t kMaxIndexEntries = 7456540;
constexpr std::int64_t kId3v1Bytes = 128;
constexpr int kExaminedFrames = 50;
constexpr int kFirstVbrEvidenceFrame = 4;  // the fifth frame, counting from 0
constexpr std::int64_t kMinFrameBytes = 24;  // 8 kbit/s MPEG-2 at 24 kHz

void InitDecoderLibrary() {
    // mpg123_init has to run before the first handle is made; call_once holds to that when sources
    // are constructed on several threads.
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });
}

}  // namespace

// Carries Probe's findings into the last constructor, where the base class needs the sample rate
// and channel count before any member exists.
struct LMp3Source::Stream {
    FileHandle file;
    SourceStatus status = kSourceUsable;
    std::int64_t end = 0;         // the region's end, an ID3v1 tag left out
    std::int64_t firstFrame = 0;  // offset of the stream's first frame
    Mp3FrameHeader header;
    Mp3InfoHeader info;
    bool emptySideInfo = false;   // the first frame carries no audio
};

void LMp3Source::DecoderDeleter::operator()(mpg123_handle_struct* handle) const {
    mpg123_delete(handle);
}

LMp3Source::LMp3Source(const std::u16string& path, bool gapless)
    : LMp3Source(FileHandle::OpenForReading(path), -1, gapless) {}

LMp3Source::LMp3Source(FileHandle file, std::int64_t streamEnd, bool gapless)
    : LMp3Source(Probe(std::move(file), streamEnd), gapless) {}

LMp3Source::LMp3Source(Stream stream, bool gapless)
    : LSoundSource(stream.header.sampleRate, stream.header.mono ? 1 : 2, kMp3Peak),
      file_(std::move(stream.file)),
      streamEnd_(stream.end),
      firstFrameOffset_(stream.firstFrame),
      first_(stream.header),
      samplesPerFrame_(stream.header.samplesPerFrame > 0 ? stream.header.samplesPerFrame : 1152),
      gapless_(gapless) {
    // An unusable source stops here with no decoder and empty buffers; Seek and Read test IsUsable
    // before they would touch either.
    if (stream.status != kSourceUsable) {
        SetStatus(stream.status);
        return;
    }
    // May move firstFrameOffset_ past an info frame and sets the encoder delay, so the length and
    // the index below depend on it having run.
    CountFrames(stream);
    if (!OpenDecoder()) {
        SetStatus(kSourceUnsupported);
        return;
    }
    // With a delay of 576 and a padding of 795, 100 frames of 1152 last 115200 - 1371 = 113829
    // samples; without gapless play, all 115200.
    const std::int64_t trim = gapless_ ? encoderDelay_ + encoderPadding_ : 0;
    length_ = ClampToInt32(std::max<std::int64_t>(0, frameCount_ * samplesPerFrame_ - trim));

    // A first frame may reach into an ID3v1 tag, leaving no stream bytes after it.
    const std::int64_t streamBytes = std::max<std::int64_t>(0, streamEnd_ - firstFrameOffset_);
    // The bytes bound the index as well as the count does, so a huge count in an info header
    // cannot reserve more entries than the stream could have frames.
    const std::int64_t possibleFrames = std::min(frameCount_ + 1, streamBytes / kMinFrameBytes + 2);
    // Rounded up, so the entries stay within the cap: 10,000,000 possible frames give a step of 2,
    // and every second frame is indexed.
    indexStep_ = std::max<std::int64_t>(1, (possibleFrames + kMaxIndexEntries - 1) / kMaxIndexEntries);
    // The whole capacity is taken now; RecordOffset stops at it and so never reallocates while
    // playing.
    frameOffsets_.reserve(static_cast<std::size_t>(std::min(possibleFrames, kMaxIndexEntries)));
    // Frame 0 is always in the index, and Locate relies on at least one entry.
    frameOffsets_.push_back(firstFrameOffset_);

    frameBytes_.resize(kMp3MaxFrameBytes);
    decoded_.resize(static_cast<std::size_t>(samplesPerFrame_) * Channels());
    Seek(0);
}

LMp3Source::~LMp3Source() = default;

LMp3Source::Stream LMp3Source::Probe(FileHandle file, std::int64_t streamEnd) {
    Stream stream;
    stream.file = std::move(file);
    FileHandle& f = stream.file;
    if (!f.IsOpen()) {
        stream.status = kSourceCannotOpen;
        return stream;
    }
    // The stream starts at the handle's current offset, not at 0, so it may lie inside a larger
    // file.
    std::int64_t start = f.Offset();
    const std::int64_t size = f.Size();
    stream.end = streamEnd < 0 ? size : std::min(streamEnd, size);
    std::uint8_t tag[10];
    if (stream.end - start >= kId3v1Bytes && f.ReadAt(stream.end - kId3v1Bytes, tag, 3) == 3 &&
        std::memcmp(tag, "TAG", 3) == 0) {
        stream.end -= kId3v1Bytes;
    }
    // Several tags may follow one another. Each is at least 10 bytes, so the loop advances; one
    // that reaches past stream.end makes FindMp3Frame return -1.
    while (f.ReadAt(start, tag, sizeof tag) == sizeof tag) {
        const std::int64_t tagBytes = Id3v2TagBytes(tag);
        if (tagBytes == 0) break;
        start += tagBytes;
    }
    stream.firstFrame = FindMp3Frame(f, start, stream.end, nullptr, stream.header);
    std::uint8_t frame[kMp3MaxFrameBytes];
    const auto frameBytes = static_cast<std::size_t>(stream.header.frameBytes);
    // The search result is tested first: after a failed search the header is still all zero and
    // frameBytes is 0.
    if (stream.firstFrame < 0 || f.ReadAt(stream.firstFrame, frame, frameBytes) != frameBytes) {
        stream.status = kSourceMalformed;
        // The frame may have been found but cut short; clearing its header gives both failures the
        // same values, and the constructor falls back to 1152 samples a frame.
        stream.header = Mp3FrameHeader{};
        return stream;
    }
    stream.info = ParseMp3InfoHeader(frame, frameBytes, stream.header);
    stream.emptySideInfo = HasEmptySideInfo(frame, frameBytes, stream.header);
    return stream;
}

// Takes the frame count from the first source that serves: a plausible Xing count, a VBRI count, a
// walk over all frames for a varying rate, or a division of the bytes for a constant one.
void LMp3Source::CountFrames(const Stream& stream) {
    const Mp3InfoHeader& info = stream.info;
    const std::int64_t rate = first_.sampleRate;
    const std::int64_t streamBytes = std::max<std::int64_t>(0, streamEnd_ - stream.firstFrame);
    // Kept whichever way the frames are counted, since an "Info" header carries these values too.
    if (info.hasLameTag) {
        encoderDelay_ = info.encoderDelay;
        encoderPadding_ = info.encoderPadding;
    }
    if (info.kind == Mp3InfoHeader::Kind::kXing && info.hasFrameCount) {
        const std::int64_t count = info.frameCount;
        // The count must fit an average between 45000 and 1000 bytes a second. For 4,500,000 bytes
        // at 44100 Hz and 1152 samples a frame that allows 3828 to 172265 frames; a count outside
        // falls through to the examination below.
        const std::int64_t fewest = (streamBytes / 45000) * rate / samplesPerFrame_;
        const std::int64_t most = rate * (streamBytes / 1000) / samplesPerFrame_;
        if (count >= fewest && count <= most) {
            frameCount_ = count;
            variableBitRate_ = true;
            firstFrameOffset_ = stream.firstFrame + first_.frameBytes;
            return;
        }
    }
    // ParseMp3InfoHeader sets a count whenever it reports this kind, so hasFrameCount needs no
    // test.
    if (info.kind == Mp3InfoHeader::Kind::kVbri) {
        frameCount_ = info.frameCount;
        variableBitRate_ = true;
        firstFrameOffset_ = stream.firstFrame + first_.frameBytes;
        return;
    }

    // No count to go by: the first frames tell a constant rate, whose frames divide the bytes,
    // from a varying one, whose frames are walked.
    if (stream.emptySideInfo) firstFrameOffset_ = stream.firstFrame + first_.frameBytes;
    std::int64_t offset = firstFrameOffset_;
    std::int32_t lastBitRate = first_.bitRate;
    int examined = 0;
    bool paddedSeen = false;
    for (; examined < kExaminedFrames; ++examined) {
        std::uint8_t bytes[kMp3HeaderBytes];
        Mp3FrameHeader header;
        if (offset + kMp3HeaderBytes > streamEnd_ || file_.ReadAt(offset, bytes, sizeof bytes) != sizeof bytes ||
            !ParseMp3FrameHeader(bytes, header) || !header.Matches(first_)) {
            break;
        }
        // Rate changes among the first four frames are no evidence; from the fifth on, each frame
        // is compared with the one before it. In a constant stream lastBitRate thus ends as the
        // rate of the last frame examined, which the average below uses.
        if (examined >= kFirstVbrEvidenceFrame && header.bitRate != lastBitRate) variableBitRate_ = true;
        lastBitRate = header.bitRate;
        paddedSeen = paddedSeen || header.padded;
        offset += header.frameBytes;
    }
    if (variableBitRate_) {
        // Frame sizes vary and are whole bytes: an average undercounts a short stream's frames.
        frameCount_ = WalkFrames(firstFrameOffset_);
        return;
    }
    const std::int64_t bytes = std::max<std::int64_t>(0, streamEnd_ - firstFrameOffset_);
    const double perBit = (first_.IsMpeg1() ? 144.0 : 72.0) / static_cast<double>(rate);
    double averageFrameBytes = perBit * lastBitRate;
    // At 128 kbit/s and 44100 Hz a frame averages 417.96 bytes, but without padding each has 417:
    // 1,000,000 bytes then hold 2398 frames, not 2393.
    if (!paddedSeen) averageFrameBytes = std::floor(averageFrameBytes);
    frameCount_ = std::llround(static_cast<double>(bytes) / averageFrameBytes);
}

std::int64_t LMp3Source::WalkFrames(std::int64_t offset) {
    // As the decoder goes: past a frame, or to the next one that matches the first; a frame
    // that the stream cuts short is not counted.
    std::int64_t counted = 0;
    Mp3FrameHeader header;
    for (;;) {
        std::uint8_t bytes[kMp3HeaderBytes];
        const bool here = offset + kMp3HeaderBytes <= streamEnd_ &&
                          file_.ReadAt(offset, bytes, sizeof bytes) == sizeof bytes &&
                          ParseMp3FrameHeader(bytes, header) && header.Matches(first_);
        // Overwrites `header` when it finds a frame, so frameBytes below always belongs to the
        // frame at `offset`, even if the parse above filled in a frame that did not match.
        if (!here) offset = FindMp3Frame(file_, offset, streamEnd_, &first_, header);
        if (offset < 0 || offset + header.frameBytes > streamEnd_) return counted;
        ++counted;
        offset += header.frameBytes;
    }
}

bool LMp3Source::OpenDecoder() {
    InitDecoderLibrary();
    int error = MPG123_OK;
    decoder_.reset(mpg123_new(nullptr, &error));
    mpg123_handle* mh = decoder_.get();
    if (mh == nullptr) return false;
    // Frame decoding only: tags, info frames, gapless trimming and resampling are ours or off.
    mpg123_param(mh, MPG123_REMOVE_FLAGS, MPG123_GAPLESS | MPG123_AUTO_RESAMPLE, 0);
    mpg123_param(mh, MPG123_ADD_FLAGS,
                 MPG123_QUIET | MPG123_IGNORE_INFOFRAME | MPG123_SKIP_ID3V2 | MPG123_NO_READAHEAD |
                     MPG123_FORCE_FLOAT,
                 0);
    // Clears every output format so that the one set next is the only one left; decoded_ is sized
    // for exactly that channel count.
    mpg123_format_none(mh);
    if (mpg123_format(mh, first_.sampleRate, first_.mono ? MPG123_MONO : MPG123_STEREO,
                      MPG123_ENC_FLOAT_32) != MPG123_OK ||
        mpg123_open_feed(mh) != MPG123_OK) {
        return false;
    }
    // The silent frame: the first frame's header without CRC or padding, all else zero.
    std::uint8_t header[kMp3HeaderBytes];
    std::memcpy(header, first_.raw, sizeof header);
    // A set bit means no CRC. With the padding bit cleared as well the frame's size changes, so
    // the header is parsed again to get it.
    header[1] |= 0x01;
    header[2] &= static_cast<std::uint8_t>(~0x02);
    Mp3FrameHeader silent;
    if (!ParseMp3FrameHeader(header, silent)) return false;
    silentFrame_.assign(static_cast<std::size_t>(silent.frameBytes), 0);
    std::memcpy(silentFrame_.data(), header, sizeof header);
    return true;
}

// How many decoded samples come before position 0: 529, or 529 + 576 = 1105 for gapless play with
// an encoder delay of 576.
std::int64_t LMp3Source::DecoderDelay() const {
    return kDecoderDelaySamples + (gapless_ ? encoderDelay_ : 0);
}

// Feeds silence through the open handle to displace what the previous place in the stream left
// there. The output lands in decoded_, where the frames Seek decodes next overwrite it.
void LMp3Source::ResetDecoder() { DecodeFrame(silentFrame_.data(), silentFrame_.size()); }

// Returns samples, not frames, counted over all channels. MPG123_NEW_FORMAT only announces the
// output format, so the loop goes on; any other result, such as a need for more data, ends it.
std::size_t LMp3Source::DecodeFrame(const std::uint8_t* frame, std::size_t frameBytes) {
    mpg123_handle* mh = decoder_.get();
    mpg123_feed(mh, frame, frameBytes);
    std::size_t written = 0;
    off_t frameNumber = 0;
    unsigned char* audio = nullptr;
    std::size_t bytes = 0;
    int result;
    while ((result = mpg123_decode_frame(mh, &frameNumber, &audio, &bytes)) == MPG123_OK ||
           result == MPG123_NEW_FORMAT) {
        // Output beyond one frame's worth is dropped, as decoded_ has no room for it.
        const std::size_t count = std::min(bytes / sizeof(float), decoded_.size() - written);
        for (std::size_t i = 0; i < count; ++i) {
            float value;
            std::memcpy(&value, audio + i * sizeof(float), sizeof value);
            value = std::clamp(value * kDecoderScale, -static_cast<float>(kMp3Peak), static_cast<float>(kMp3Peak));
            // NaN fails both comparisons of the clamp; it becomes silence.
            decoded_[written + i] = std::isnan(value) ? 0 : static_cast<Sample>(std::lrint(value));
        }
        written += count;
    }
    return written;
}

// Accepts only the next missing entry, so frames passed again after a seek back add nothing: at
// step 2 with frames 0, 2 and 4 stored, only frame 6 is taken.
void LMp3Source::RecordOffset(std::int64_t frame, std::int64_t offset) {
    if (frame % indexStep_ == 0 && frame / indexStep_ == static_cast<std::int64_t>(frameOffsets_.size()) &&
        frameOffsets_.size() < frameOffsets_.capacity()) {
        frameOffsets_.push_back(offset);
    }
}

// Finds the frame at or after nextOffset_ but does not step past it; the caller does that once it
// has used the header. After -1 it keeps returning -1 until Locate sets a new offset.
std::int64_t LMp3Source::NextFrameOffset(Mp3FrameHeader& header) {
    if (nextOffset_ < 0) return -1;
    std::uint8_t bytes[kMp3HeaderBytes];
    if (nextOffset_ + kMp3HeaderBytes <= streamEnd_ &&
        file_.ReadAt(nextOffset_, bytes, sizeof bytes) == sizeof bytes &&
        ParseMp3FrameHeader(bytes, header) && header.Matches(first_)) {
        return nextOffset_;
    }
    nextOffset_ = FindMp3Frame(file_, nextOffset_, streamEnd_, &first_, header);
    return nextOffset_;
}

void LMp3Source::Locate(std::int64_t frame) {
    // Starts from the last entry at or before the frame, or the last one there is: with 300
    // entries at step 1, frame 500 is reached from 299 by reading 201 headers, without decoding.
    const auto entry = static_cast<std::size_t>(
        std::min<std::int64_t>(frame / indexStep_, static_cast<std::int64_t>(frameOffsets_.size()) - 1));
    nextFrame_ = static_cast<std::int64_t>(entry) * indexStep_;
    nextOffset_ = frameOffsets_[entry];
    while (nextFrame_ < frame) {
        Mp3FrameHeader header;
        const std::int64_t offset = NextFrameOffset(header);
        if (offset < 0) break;
        RecordOffset(nextFrame_, offset);
        nextOffset_ = offset + header.frameBytes;
        ++nextFrame_;
    }
    // Also when the stream ended early: nextOffset_ is then -1, and the frames decoded from here
    // are silence at their proper positions.
    nextFrame_ = frame;
}

void LMp3Source::DecodeNextFrame() {
    decodedStart_ = 0;
    decodedFill_ = samplesPerFrame_;
    std::size_t written = 0;
    Mp3FrameHeader header;
    const std::int64_t offset = NextFrameOffset(header);
    // Advances even if no frame is found, so a gap in the stream costs one frame of silence and
    // later positions stay in step.
    ++nextFrame_;
    if (offset >= 0) {
        RecordOffset(nextFrame_ - 1, offset);
        const auto frameBytes = static_cast<std::size_t>(header.frameBytes);
        if (file_.ReadAt(offset, frameBytes_.data(), frameBytes) == frameBytes) {
            nextOffset_ = offset + header.frameBytes;
            written = DecodeFrame(frameBytes_.data(), frameBytes);
        } else {
            // The file gave fewer bytes than the header promised; everything up to the next seek
            // is silence.
            nextOffset_ = -1;
        }
    }
    // A frame the decoder could not use, or one past the end of a short stream, is silence.
    std::fill(decoded_.begin() + static_cast<std::ptrdiff_t>(written), decoded_.end(), Sample{0});
}

void LMp3Source::Seek(std::int32_t frame) {
    position_ = frame;
    atEnd_ = false;
    // Equal values mean an empty buffer, which makes Read fetch a frame before it copies.
    decodedStart_ = decodedFill_ = 0;
    if (!IsUsable()) return;
    // Before the start the decoder waits where position 0 will need it.
    const std::int64_t decoded = std::max<std::int64_t>(frame, 0) + DecoderDelay();
    // The decoder's delay can pass the last frame before the length is reached: without gapless
    // play the final 529 positions have no decoded samples and play as silence.
    if (frame >= length_ || decoded >= frameCount_ * samplesPerFrame_) {
        atEnd_ = true;
        return;
    }
    // With a delay of 1105 and 1152 samples a frame, position 44100 is decoded sample 45205: frame
    // 39, sample 277. Decoding starts at frame 16.
    const std::int64_t target = decoded / samplesPerFrame_;
    ResetDecoder();
    // A Layer III frame may use bits stored in earlier frames and overlaps with the one before it,
    // so the frames ahead of the target are decoded too and their output is overwritten.
    Locate(std::max<std::int64_t>(0, target - kPreRollFrames));
    while (nextFrame_ <= target) DecodeNextFrame();
    // Set last, because each DecodeNextFrame puts it back to 0.
    decodedStart_ = static_cast<std::int32_t>(decoded % samplesPerFrame_);
}

// Always fills all the frames asked for: silence before position 0, then the stream, then silence
// after its end.
void LMp3Source::Read(Sample* out, std::int32_t frames) {
    const int channels = Channels();
    while (frames > 0) {
        std::int32_t count = 0;
        if (position_ < 0) {
            // Widened before negation, as the lowest 32-bit position has no positive counterpart.
            count = static_cast<std::int32_t>(std::min<std::int64_t>(frames, -static_cast<std::int64_t>(position_)));
            std::fill_n(out, count * channels, Sample{0});
        } else if (atEnd_ || position_ >= length_ || !IsUsable()) {
            std::fill_n(out, frames * channels, Sample{0});
            // Keeps counting past the end but stops at the 32-bit limit instead of wrapping to a
            // negative position.
            position_ = ClampToInt32(static_cast<std::int64_t>(position_) + frames);
            return;
        } else {
            if (decodedStart_ == decodedFill_) {
                if (nextFrame_ >= frameCount_) {
                    atEnd_ = true;
                    // The next pass takes the silent branch above for the frames still owed.
                    continue;
                }
                DecodeNextFrame();
            }
            // The third bound ends play at length_, which for gapless play leaves the encoder's
            // padding unheard in the buffer.
            count = std::min({frames, decodedFill_ - decodedStart_, length_ - position_});
            std::copy_n(decoded_.data() + static_cast<std::ptrdiff_t>(decodedStart_) * channels,
                        count * channels, out);
            decodedStart_ += count;
        }
        out += count * channels;
        position_ += count;
        frames -= count;
    }
}

}  // namespace tactivo
