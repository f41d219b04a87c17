#pragma once

#include "game/economy/energy/popups/diamond_video_buy_energy.h"

namespace karvex::pvp {

/// The PvP energy's popup: it follows the arena's energy, its video gives a diamond, and its subscription card says it
/// was opened from the PvP energy. It is the generic buy-energy popup by way of `DiamondVideoBuyEnergy`, which holds
/// the diamond-gift video (the hard-currency item, the gift confirmation, `WatchVideo` and the video card) that the
/// tournament's popup shares; what is the arena's own is here.
class MultiplayerBuyEnergy : public economy::DiamondVideoBuyEnergy {
protected:
    void OnEnable() override;
    void OnDisable() override;
    /// Handed to the subscription card by the generic popup when it picks its form, just before it shows: the same
    /// moment as a late enable, which our popups do not have.
    analytics::SubscriptionSource SubscriptionAnalyticsSource() const override;
    const char* VideoRewardSource() const override;
    const char* VideoEnergyType() const override;
    void CountWatchedVideo() override;

private:
    void OnPvpEnergyChanged(int oldValue, int newValue);
    /// Full energy closes the popup a frame after it came.
    Routine DismissNextFrame();
};

}  // namespace karvex::pvp
