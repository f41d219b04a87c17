#pragma once

#include <functional>
#include <string>

namespace karvex::platform {

class OrlentaPlatform;

/// The game's entry to the platform: it chooses the options and builds the platform the first time anybody asks.
class PlatformSDK {
public:
    /// Builds the platform when none is stored; a disposed one is still answered.
    static OrlentaPlatform& Instance();
    static bool IsBuilt();
    /// Where the game's user id, written with dashes, comes from. The application sets it before the first build.
    static void SetUserIdSource(std::function<std::string()> userId);
    /// Ends the stored platform; the next engine builds anew.
    static void Dispose();

private:
    static void InitializeOrlentaPlatformSDK();
};

}  // namespace karvex::platform
