#pragma once

namespace karvex::remoteconfig {
class AppleTest;
}

namespace karvex::gear {
class GearManager;
}

namespace karvex::offers {

/// Decides whether the PvP currency is shown and sold at all.
class BattleTokensInteractor {
public:
    BattleTokensInteractor(const remoteconfig::AppleTest& appleTest, const gear::GearManager& gearManager)
        : _appleTest(appleTest), _gearManager(gearManager) {}

    /// While gear is shown, or in the store's test mode.
    bool ShouldShow() const;

private:
    const remoteconfig::AppleTest& _appleTest;
    const gear::GearManager& _gearManager;
};

}  // namespace karvex::offers
