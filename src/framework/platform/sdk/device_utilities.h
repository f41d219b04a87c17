#pragma once

namespace karvex::platform {

/// The Android API level, read once per process.
class AndroidVersionGetter {
public:
    /// 0 off Android. On Android the level is read at the first call; a system that cannot give it throws, and the
    /// next call asks again.
    static int GetSdkVersion();
};

/// The device's audio output, as the game's modules may ask it; Android answers fixed values.
struct AudioInfoUtils {
    static bool IsHeadsetPluggedIn() { return false; }
    static bool IsDeviceMute() { return false; }
    static float Volume() { return 0; }
};

}  // namespace karvex::platform
