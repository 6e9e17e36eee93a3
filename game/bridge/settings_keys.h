#pragma once
// Every key the game keeps in the settings store, each with its type and its one reader; the
// store holds nothing else. Values are written through NativeBridge::SetUserDefaultBool and
// SetUserDefaultFloat (the finished jobs through markJobFinished), which write and flush.
//
//     const float scale = settings_keys::kAdScale.read();
//     NativeBridge::SetUserDefaultFloat(settings_keys::kAdScale.name, 1.0f);

struct BoolSetting {
    const char* name;
    // False when the key was never written.
    bool read() const;
};

struct FloatSetting {
    const char* name;
    float unset; // what read() answers when the key was never written
    float read() const;
    float read(float whenUnset) const;
};

struct IntSetting {
    const char* name;
    int unset;
    int read() const;
};

#include <string>

// Flushes the store after a write of key. The callers have no way to report a write that did
// not reach the disk, so it is logged here, once per key (the store keeps the value in memory
// and writes it through later).
void flushAfterWriting(const std::string& key);

namespace settings_keys {

// The running scene's vertical scale that leaves room for the banner (1.0 full height). Start-up
// writes 1.0; GameAdsScaleSet reads it with 0.0 when unset, everything else with 1.0.
inline constexpr FloatSetting kAdScale{"AdScale", 1.0f};
// The vertical scale the host asked for (callScaleMyView); read by BridgeClass::scaleMyView.
inline constexpr FloatSetting kAdScaleRatio{"AdScaleRatio", 1.0f};
// What the host reported through its callbacks; the game writes these and never reads them.
inline constexpr BoolSetting kIsAdLoaded{"isAdLoaded"};
inline constexpr BoolSetting kFullScreenAdStatus{"FullScreenAdStatus"};
inline constexpr BoolSetting kIsVideoClosed{"isVideoClosed"};
inline constexpr BoolSetting kIsVideoCompleted{"isVideoCompleted"};
// Whether the last rewarded video earned its reward; a key of its own, not the one above.
inline constexpr BoolSetting kIsVideoComplated{"IsVideoComplated"};
// The jobs finished at least once: bit i for the level of index i (toolkit/finished_jobs.h).
inline constexpr IntSetting kFinishedJobs{"FinishedJobs", 0};

} // namespace settings_keys
