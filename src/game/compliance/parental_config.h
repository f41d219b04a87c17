#pragma once

namespace karvex::compliance {

/// How much blood the game may show.
class ParentalConfig {
public:
    // TODO(compliance): follow the player's choice, the edition and the remote configuration.
    static bool BloodOn() { return true; }
    /// An index into the levels of hit effects; 0 shows no blood.
    static int GetLevel() { return BloodOn() ? 1 : 0; }
};

}  // namespace karvex::compliance
