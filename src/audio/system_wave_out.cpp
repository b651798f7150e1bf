#include "audio/system_wave_out.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <set>

#include "audio/alsa_wave_out.h"
#include "audio/silent_wave_out.h"

namespace tactivo {

namespace {

constexpr char kUnnamedDevice[] = "Unnamed Device";

class SystemLayer : public WaveOutLayer {
public:
    std::int32_t RefreshDevices() override {
        // Walking ALSA's device hints reads its whole configuration, several milliseconds each
        // time: the list is read again only when a card came or went.
        const std::int64_t cards = AlsaCardsStamp();
        {
            std::lock_guard lock(mutex_);
            if (refreshed_ && cards == cardsStamp_) return static_cast<std::int32_t>(names_.size());
        }
        std::vector<AlsaPlaybackPcm> pcms = ListAlsaPlaybackPcms();
        std::vector<std::string> descriptions;
        for (const AlsaPlaybackPcm& pcm : pcms) descriptions.push_back(pcm.description);
        std::vector<std::string> names = SystemDeviceNames(descriptions);
        std::lock_guard lock(mutex_);
        pcms_ = std::move(pcms);
        names_ = std::move(names);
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
        {
            std::lock_guard lock(mutex_);
            const auto pcmCount = static_cast<std::int32_t>(pcms_.size());
            if (device == pcmCount) return OpenSilentWaveOut(format, doneEvent, stream);
            if (device == kWaveMapper) {
                pcmName = kAlsaDefaultPcm;
            } else if (device >= 0 && device < pcmCount) {
                pcmName = pcms_[static_cast<std::size_t>(device)].pcmName;
            } else {
                return kWaveBadDevice;
            }
        }
        return OpenAlsaWaveOut(pcmName, format, doneEvent, mode, VolumeOf(device), stream);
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

    std::shared_ptr<WaveVolume> VolumeOf(std::int32_t device) {
        std::lock_guard lock(mutex_);
        std::shared_ptr<WaveVolume>& volume = volumes_[device];
        if (!volume) volume = std::make_shared<WaveVolume>(kFullWaveVolume);
        return volume;
    }

    std::mutex mutex_;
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
    std::rotate(names.begin(), names.begin() + 1, names.end());
    return names;
}

WaveOutLayer& SystemWaveOutLayer() {
    static SystemLayer layer;
    return layer;
}

}  // namespace tactivo
