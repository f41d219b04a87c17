#include "game/pvp/hub/screens/multiplayer_buy_energy.h"

#include "engine/routines/waits.h"
#include "game/ads/rewarded_video_limiter.h"
#include "game/app/app.h"
#include "game/metagame/records/energy_types.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/store/items/time_rechargeable_item_data.h"
#include "game/subscriptions/subscription_interactors.h"

namespace karvex::pvp {

KARVEX_COMPONENT(MultiplayerBuyEnergy);

void MultiplayerBuyEnergy::OnEnable() {
    // The campaign's energy is not this popup's concern: it follows the arena's.
    PopupView::OnEnable();
    // The manager's energy is its energy item, whose change of amount (old, new) is the energy-changed event.
    App::PvpManager().EnergyItem().AmountChanged.Subscribe(this, &MultiplayerBuyEnergy::OnPvpEnergyChanged);
    RegisterSubscriptionOnChanged();
    UpdateVideoCard();
    AdjustCards();
}

void MultiplayerBuyEnergy::OnDisable() {
    BuyEnergy::OnDisable();
    // Disabled as the game shuts down, the popup may outlive the app.
    if (!App::IsValid()) return;
    App::PvpManager().EnergyItem().AmountChanged.UnsubscribeAll(this);
}

// A close asked for just as the popup is hidden ends with it, as its routines do, so it cannot close the popup the
// next time it shows.
Routine MultiplayerBuyEnergy::DismissNextFrame() {
    co_await NextFrame();
    Dismiss();
}

analytics::SubscriptionSource MultiplayerBuyEnergy::SubscriptionAnalyticsSource() const {
    return _notEnoughEnergy ? analytics::SubscriptionSource::NotEnoughPvpEnergyPopup
                            : analytics::SubscriptionSource::BuyPvpEnergyPopup;
}

void MultiplayerBuyEnergy::OnPvpEnergyChanged(int oldValue, int newValue) {
    if (newValue > oldValue && newValue == App::PvpManager().MaxEnergy()) StartRoutine(DismissNextFrame());
}

const char* MultiplayerBuyEnergy::VideoRewardSource() const {
    return "PvpVideoWatched";
}

const char* MultiplayerBuyEnergy::VideoEnergyType() const {
    return metagame::EnergyTypes::Arena;
}

void MultiplayerBuyEnergy::CountWatchedVideo() {
    App::RewardedVideoLimiter().WatchedDiamondGiftOnPvpEnergyPopup();
}

}  // namespace karvex::pvp
