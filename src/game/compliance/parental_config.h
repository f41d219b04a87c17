#pragma once

namespace karvex::compliance {

/// How much blood the game may show.
class ParentalConfig {
public:
    static bool BloodOn();
    static void SetBloodOn(bool shown);
    /// An index into the levels of hit effects; 0 shows no blood.
    static int GetLevel();
};

}  // namespace karvex::compliance
