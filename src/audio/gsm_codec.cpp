/*
 * Decodes GSM blocks from WAVE data through libgsm, two frames for each full block. The factory
 * checks the layout and creates the library state, which the codec then owns and carries from
 * block to block. Restart swaps in a new state, so later blocks do not build on earlier ones.
 */
#include "audio/gsm_codec.h"

#include <gsm.h>

#include <cstring>

namespace tactivo {

namespace {

constexpr std::size_t kBlockBytes = 65;
constexpr std::int32_t kBlockFrames = 320;
// In the WAVE packing a block is a 33-byte frame followed by a 32-byte one.
constexpr std::size_t kFirstFrameBytes = 33;
constexpr std::int32_t kFrameSamples = 160;

struct GsmDeleter {
    void operator()(gsm_state* state) const { gsm_destroy(state); }
};
using GsmPtr = std::unique_ptr<gsm_state, GsmDeleter>;

GsmPtr CreateWaveGsm() {
    GsmPtr state(gsm_create());
    // Set before the first decode, as it selects the packing in which two 260-bit frames fill
    // exactly 65 bytes.
    if (state) {
        int on = 1;
        gsm_option(state.get(), GSM_OPT_WAV49, &on);
    }
    return state;
}

class GsmCodec : public Codec {
public:
    explicit GsmCodec(GsmPtr state) : Codec(kBlockBytes, kBlockFrames, 1), state_(std::move(state)) {}

    void Restart() override {
        // When no new state can be made the old one stays, so state_ is never null.
        if (GsmPtr fresh = CreateWaveGsm()) state_ = std::move(fresh);
    }

protected:
    std::int32_t DecodeBlock(const std::uint8_t* block, std::size_t bytes,
                             std::int16_t* out) override {
        if (bytes != kBlockBytes) return 0;
        // libgsm takes a non-const pointer; it gets a copy.
        gsm_byte frame[kBlockBytes];
        std::memcpy(frame, block, kBlockBytes);
        // The order matters: the state alternates between the two frame sizes, and the first
        // frame's spare four bits belong to the second.
        if (gsm_decode(state_.get(), frame, out) != 0 ||
            gsm_decode(state_.get(), frame + kFirstFrameBytes, out + kFrameSamples) != 0) {
            return -1;
        }
        return kBlockFrames;
    }

    std::int32_t PartialBlockFrames(std::size_t) const override { return 0; }

private:
    GsmPtr state_;
};

}  // namespace

std::unique_ptr<Codec> MakeGsmCodec(const WaveFormat& format) {
    if (format.channels != 1 || format.blockAlign != kBlockBytes) return nullptr;
    GsmPtr state = CreateWaveGsm();
    if (!state) return nullptr;
    return std::make_unique<GsmCodec>(std::move(state));
}

}  // namespace tactivo
