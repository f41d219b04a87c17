#pragma once

namespace karvex::ads {

/// Whether ads are for this player.
class AdsInitializationPolicy {
public:
    /// The "ads" settings may switch them off; otherwise every player has them.
    static bool ShouldInitialize();
};

}  // namespace karvex::ads
