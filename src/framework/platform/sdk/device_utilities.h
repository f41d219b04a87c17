#pragma once

namespace karvex::platform {

/// The Android API level, read once per process. The phone build's notification scheduling compares it with 22; ours
/// schedules through the engine's notification layer, which needs no level, so nothing in the game calls it yet.
class AndroidVersionGetter {
public:
    /// 0 off Android. On Android the level is read at the first call; a system that cannot give it throws, and the
    /// next call asks again.
    static int GetSdkVersion();
};

/// The device's audio output, as the game's modules may ask it; Android answers fixed values, and so does this build.
/// Nothing in the game asks them.
struct AudioInfoUtils {
    static bool IsHeadsetPluggedIn() { return false; }
    static bool IsDeviceMute() { return false; }
    static float Volume() { return 0; }
};

}  // namespace karvex::platform
