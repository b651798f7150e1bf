/*
 * Presents ALSA's playback PCMs, a running JACK server and a silent output as one numbered device
 * list. RefreshDevices builds the list and the other calls trigger it on first use, then turn a
 * number into a backend by its place in that order. One mutex guards the cached list, the JACK
 * state and the volumes. It is not recursive, so helpers that lock it themselves, such as VolumeOf
 * and DeviceCount, must be called with it released.
 */
#include "audio/system_wave_out.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <map>
#include <mutex>
#include <set>

#include "audio/alsa_wave_out.h"
#include "audio/jack_wave_out.h"
#include "audio/silent_wave_out.h"

namespace tactivo {

namespace {

constexpr char kUnnamedDevice[] = "Unnamed Device";
// A JACK server is asked again after this long: each question is a client that comes and goes.
constexpr std::chrono::milliseconds kJackProbeInterval{1000};

class SystemLayer : public WaveOutLayer {
public:
    // Returns the device count. JackServer runs before the lock is taken because it locks mutex_
    // itself.
    std::int32_t RefreshDevices() override {
        // Walking ALSA's device hints reads its whole configuration, several milliseconds each
        // time: the list is read again only when a card came or went.
        const std::int64_t cards = AlsaCardsStamp();
        const JackServerInfo jack = JackServer();
        {
            std::lock_guard lock(mutex_);
            if (refreshed_ && cards == cardsStamp_ && jack.running == jack_.running) {
                // The server may have come back with another sample rate while still counting as
                // running, so the newer answer is kept even when the list is not rebuilt.
                jack_ = jack;
                return static_cast<std::int32_t>(names_.size());
            }
        }
        // The slow listing runs unlocked, so other calls can go on using the old list until the
        // new one is swapped in.
        std::vector<AlsaPlaybackPcm> pcms = ListAlsaPlaybackPcms();
        std::vector<std::string> descriptions;
        for (const AlsaPlaybackPcm& pcm : pcms) descriptions.push_back(pcm.description);
        // JACK is appended after the PCMs because JackDevice computes its number as the PCM count.
        if (jack.running) descriptions.push_back(kJackDeviceName);
        std::vector<std::string> names = SystemDeviceNames(descriptions);
        std::lock_guard lock(mutex_);
        pcms_ = std::move(pcms);
        names_ = std::move(names);
        jack_ = jack;
        // This stamp was read before the listing, so a card that arrives during it makes the next
        // refresh see a difference and list again.
        cardsStamp_ = cards;
        refreshed_ = true;
        return static_cast<std::int32_t>(names_.size());
    }

    std::int32_t DeviceCount() override {
        EnsureRefreshed();
        std::lock_guard lock(mutex_);
        return static_cast<std::int32_t>(names_.size());
    }

    std::string DeviceName(std::int32_t device) override {
        EnsureRefreshed();
        std::lock_guard lock(mutex_);
        if (device < 0 || device >= static_cast<std::int32_t>(names_.size())) return {};
        return names_[static_cast<std::size_t>(device)];
    }

    WaveOutResult Open(std::int32_t device, const WaveFormat& format, LEvent& doneEvent,
                       WaveOpenMode mode, std::unique_ptr<WaveOutStream>& stream) override {
        EnsureRefreshed();
        std::string pcmName;
        bool isJack = false;
        {
            std::lock_guard lock(mutex_);
            const auto pcmCount = static_cast<std::int32_t>(pcms_.size());
            // The answer is copied to a local because jack_ may change once the lock is released.
            isJack = device == JackDevice();
            if (!isJack && device == SilentDevice()) return OpenSilentWaveOut(format, doneEvent, stream);
            if (isJack) {
                // Opened outside the lock: the volume is looked up under it.
            } else if (device == kWaveMapper) {
                pcmName = kAlsaDefaultPcm;
            } else if (device >= 0 && device < pcmCount) {
                pcmName = pcms_[static_cast<std::size_t>(device)].pcmName;
            } else {
                return kWaveBadDevice;
            }
        }
        if (isJack) return OpenJackWaveOut(format, doneEvent, VolumeOf(device), stream);
        return OpenAlsaWaveOut(pcmName, format, doneEvent, mode, VolumeOf(device), stream);
    }

    std::int32_t FixedSampleRate(std::int32_t device) override {
        EnsureRefreshed();
        std::lock_guard lock(mutex_);
        // The rate is the one from the last stored probe; other devices give 0.
        return device == JackDevice() ? jack_.sampleRate : 0;
    }

    WaveOutResult SetVolume(std::int32_t device, std::uint32_t volume) override {
        if (!IsDevice(device)) return kWaveBadDevice;
        VolumeOf(device)->store(volume);
        return kWaveOk;
    }

    WaveOutResult GetVolume(std::int32_t device, std::uint32_t& volume) override {
        if (!IsDevice(device)) return kWaveBadDevice;
        volume = VolumeOf(device)->load();
        return kWaveOk;
    }

private:
    // The flag is copied out and the lock dropped first, since RefreshDevices takes the same
    // mutex.
    void EnsureRefreshed() {
        bool refreshed = false;
        {
            std::lock_guard lock(mutex_);
            refreshed = refreshed_;
        }
        if (!refreshed) RefreshDevices();
    }

    bool IsDevice(std::int32_t device) {
        return device == kWaveMapper || (device >= 0 && device < DeviceCount());
    }

    // The entry is created at full volume on first request. Open and SetVolume get the same shared
    // object, so a level set before opening is already in the one handed to the stream.
    std::shared_ptr<WaveVolume> VolumeOf(std::int32_t device) {
        std::lock_guard lock(mutex_);
        std::shared_ptr<WaveVolume>& volume = volumes_[device];
        if (!volume) volume = std::make_shared<WaveVolume>(kFullWaveVolume);
        return volume;
    }

    // Under mutex_: the JACK device follows the PCMs, and Silent Output comes last.
    std::int32_t JackDevice() const { return jack_.running ? static_cast<std::int32_t>(pcms_.size()) : -2; }
    // With two PCMs and JACK running, the PCMs are 0 and 1, JACK is 2 and this gives 3; without
    // JACK it gives 2.
    std::int32_t SilentDevice() const { return static_cast<std::int32_t>(pcms_.size()) + (jack_.running ? 1 : 0); }

    JackServerInfo JackServer() {
        const auto now = std::chrono::steady_clock::now();
        {
            std::lock_guard lock(mutex_);
            // An empty jackAskedAt_ forces the first probe. After one at 0 ms, a call at 400 ms
            // gets the cached jack_ and a call at 1000 ms probes again.
            if (jackAskedAt_ && now - *jackAskedAt_ < kJackProbeInterval) return jack_;
        }
        const JackServerInfo info = ProbeJackServer();
        std::lock_guard lock(mutex_);
        jackAskedAt_ = now;
        // The result is returned rather than stored, so RefreshDevices can change jack_ together
        // with the names and keep the device numbers in step.
        return info;
    }

    std::mutex mutex_;
    JackServerInfo jack_;
    std::optional<std::chrono::steady_clock::time_point> jackAskedAt_;
    bool refreshed_ = false;
    std::int64_t cardsStamp_ = 0;  // at the last listing
    std::vector<AlsaPlaybackPcm> pcms_;
    std::vector<std::string> names_;
    // Kept across opens and refreshes, like a device's own volume.
    std::map<std::int32_t, std::shared_ptr<WaveVolume>> volumes_;
};

}  // namespace

void MakeDeviceNamesUnique(std::vector<std::string>& names) {
    std::set<std::string> taken;
    for (std::string& name : names) {
        if (name.empty()) name = kUnnamedDevice;
        std::string unique = name;
        // Generated names count as taken too: "A", "A", "A (2)" become "A", "A (2)", "A (2) (2)".
        for (int n = 2; taken.count(unique) != 0; ++n) unique = name + " (" + std::to_string(n) + ")";
        taken.insert(unique);
        name = std::move(unique);
    }
}

std::vector<std::string> SystemDeviceNames(const std::vector<std::string>& pcmDescriptions) {
    // Named first, Silent Output keeps its name and a PCM of that name gets the number.
    std::vector<std::string> names{kSilentOutputName};
    names.insert(names.end(), pcmDescriptions.begin(), pcmDescriptions.end());
    MakeDeviceNamesUnique(names);
    // Rotating left by one moves the first name to the end and keeps the PCM order, so {Silent
    // Output, X, Y} becomes {X, Y, Silent Output}.
    std::rotate(names.begin(), names.begin() + 1, names.end());
    return names;
}

WaveOutLayer& SystemWaveOutLayer() {
    // Built on the first call, which C++ makes thread-safe, and shared by later callers; no
    // devices are listed until one of its methods needs them.
    static SystemLayer layer;
    return layer;
}

}  // namespace tactivo
