#pragma once

#include <memory>
#include <optional>

#include "base/ref.h"
#include "framework/ui/popups/popup_view.h"
#include "game/home/startup/startup_popup_queue.h"

namespace karvex {
class Label;
}
namespace karvex::metagame {
struct CurrencyReward;
}
namespace karvex::store {
class StoreItemPackData;
}

namespace karvex::subscriptions {

class SubscriptionAnalyticsHelper;

/// The multiplayer subscriber's reward of the day: what waits, a tap to take it, and what it gave.
class MultiplayerSubscriptionDailyBonusPopup final : public ui::PopupView {
public:
    void Describe(Fields& fields) override;

    void SetData(const Ref<store::StoreItemPackData>& rewardType);
    void CollectReward();
    void OnRewardCollected(const Ref<store::StoreItemPackData>& reward,
                           const std::optional<metagame::CurrencyReward>& currencyReward);
    void LogAnalytics();

private:
    Ref<Label> _dayOfWeekLabel;
    Ref<SceneObject> _prizeRegularModBox;
    Ref<Label> _prizeRegularModBoxLabel;
    Ref<SceneObject> _prizeGearBox;
    Ref<Label> _prizeGearBoxLabel;
    Ref<SceneObject> _prizeDisclaimerLabel;
    Ref<SubscriptionAnalyticsHelper> _subscriptionAnalytics;
};

/// Offers the daily reward among the start-up popups once the game server says one waits.
class MultiplayerSubscriptionRewardView final : public Tracked, public home::IOnlineStartupPopup {
public:
    explicit MultiplayerSubscriptionRewardView(home::StartupPopupQueue& queue);

    bool NeedBeConnectedToFetch() const override { return true; }
    void Fetch(bool isSessionStart) override;
    std::unique_ptr<home::IPopup> CreatePopup() override;

private:
    Ref<MultiplayerSubscriptionDailyBonusPopup> _popup;
};

}  // namespace karvex::subscriptions
