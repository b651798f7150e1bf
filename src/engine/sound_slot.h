#pragma once

#include <array>

namespace tactivo {

// The engine's three sounds, in the order the sound choices are stored and loaded.
enum class SoundSlot { kAccent = 0, kBeat = 1, kClick = 2 };

inline constexpr std::array<SoundSlot, 3> kSoundSlots = {SoundSlot::kAccent, SoundSlot::kBeat,
                                                         SoundSlot::kClick};

inline constexpr int SlotIndex(SoundSlot slot) { return static_cast<int>(slot); }

}  // namespace tactivo
