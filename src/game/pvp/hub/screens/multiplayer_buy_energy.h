#pragma once

#include "base/ref.h"
#include "game/economy/energy/popups/buy_energy.h"

namespace karvex::menus {
class GiftConfirmationPopup;
}
namespace karvex::store {
class CurrencyItemData;
}

namespace karvex::pvp {

/// The PvP energy's popup: it follows the arena's energy, its video gives a diamond, and its subscription card says it
/// was opened from the PvP energy.
class MultiplayerBuyEnergy : public economy::BuyEnergy {
public:
    void Describe(Fields& fields) override;
    void WatchVideo() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    analytics::SubscriptionSource SubscriptionAnalyticsSource() const override;

private:
    void OnUpdate() override;
    void UpdateVideoCard();
    void ShowVideoButton(bool canWatch);
    void OnPvpEnergyChanged(int oldValue, int newValue);
    void OnVideoEnded(bool watched);
    Ref<menus::GiftConfirmationPopup> GiftConfirmation() const;

    Ref<store::CurrencyItemData> _hardCurrencyData;
    Ref<menus::GiftConfirmationPopup> _giftConfirmationPopup;
    /// Full energy closes the popup a frame after it came.
    bool _dismissNextFrame = false;
};

}  // namespace karvex::pvp
