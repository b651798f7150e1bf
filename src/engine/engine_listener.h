#pragma once

#include <cstdint>
#include <string_view>

namespace tactivo {

// What the engine tells the windows that mirror it. Every call comes on the UI thread; the
// names and markings are valid only during the call. A listener that does not care about a
// notification leaves it empty.
class EngineListener {
public:
    virtual ~EngineListener() = default;

    virtual void OnMeasureChanged(std::int32_t /*index*/, std::u16string_view /*name*/) {}
    virtual void OnSubDivChanged(std::int32_t /*index*/, std::u16string_view /*name*/) {}
    // Also when a tempo was set to the value it already had: a box showing an out-of-range
    // number hears the clamped one.
    virtual void OnTempoChanged(std::int32_t /*bpm*/, std::u16string_view /*marking*/) {}
    // The master level in decibels, -127..127: the engine clamps every level it is given.
    virtual void OnVolumeChanged(const std::int8_t& /*level*/) {}
    virtual void OnPlaybackStarted() {}
    virtual void OnPlaybackStopped() {}
    // The outside transport the output follows started, stopped or moved: count the heard
    // beats afresh (MetronomeEngine::WaitsForTransport, HeardFrame).
    virtual void OnTransportMoved() {}
    // Every display tick while playing.
    virtual void OnTick() {}
    // Whether the listener draws on OnTick. While one that does is registered, the display
    // tick runs at the timer host's minimum; without one it comes only when OnLongPlay is due,
    // so a window that draws on a schedule of its own is not woken for nothing.
    virtual bool DrawsOnTick() const { return true; }
    // Once, a second after the engine was attached.
    virtual void OnStartupDelayElapsed() {}
    // Every tick once the current playback has run for more than three minutes (once, when
    // no listener draws on the tick).
    virtual void OnLongPlay() {}
};

}  // namespace tactivo
