#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/ref.h"
#include "engine/scene/component.h"
#include "framework/ui/popups/popup_view.h"
#include "game/home/startup/startup_popup_queue.h"
#include "game/mods/model/mod_item.h"

namespace karvex {
class Label;
}
namespace karvex::gear {
class GearGachaBuyThanks;
}
namespace karvex::mods {
class ModBuyThanks;
class ModSubscriptionRewardUiLoader;
}  // namespace karvex::mods
namespace karvex::metagame {
struct CurrencyReward;
}
namespace karvex::store {
class BuyThanks;
class BuyWeaponThanks;
class StoreItemPackData;
}  // namespace karvex::store
namespace karvex::ui {
class PopupFactory;
}

namespace karvex::subscriptions {

class SubscriptionAnalyticsHelper;

/// The multiplayer subscriber's reward of the day: what waits, a tap to take it, and what it gave. A thanks view that
/// content does not name is the menus' own popup of that kind: the thanks popups, like this one, are made by the
/// menus' popup factory from templates of their own, so this popup's template cannot name them.
class MultiplayerSubscriptionDailyBonusPopup final : public ui::PopupView {
public:
    void Describe(Fields& fields) override;

    void SetData(const Ref<store::StoreItemPackData>& rewardType);
    void CollectReward();
    void OnRewardCollected(const Ref<store::StoreItemPackData>& reward,
                           const std::optional<metagame::CurrencyReward>& currencyReward);
    void LogAnalytics();

private:
    /// Resolves the thanks views from the menus' popups; false outside the menus.
    bool FindThanksViews();
    void ShowModThanks(const std::vector<mods::ModItemPtr>& mods, const Ref<mods::ModBuyThanks>& boxThanks,
                       const Ref<store::BuyThanks>& textThanks);
    static std::string ModLine(const mods::ModItem& mod);

    Ref<mods::ModBuyThanks> _regularModBoxBuyThanks;
    Ref<mods::ModBuyThanks> _largeModBoxBuyThanks;
    Ref<store::BuyWeaponThanks> _weaponBuyThanks;
    Ref<gear::GearGachaBuyThanks> _gearBuyThanks;
    Ref<store::BuyThanks> _defaultBuyThanks;
    Ref<store::BuyThanks> _multiLineBuyThanks;
    Ref<Label> _dayOfWeekLabel;
    Ref<SceneObject> _prizeRegularModBox;
    Ref<Label> _prizeRegularModBoxLabel;
    Ref<mods::ModSubscriptionRewardUiLoader> _regularModBoxLoader;
    Ref<SceneObject> _prizeLargeModBox;
    Ref<Label> _prizeLargeModBoxLabel;
    Ref<mods::ModSubscriptionRewardUiLoader> _largeModBoxLoader;
    Ref<SceneObject> _prizeGearBox;
    Ref<Label> _prizeGearBoxLabel;
    Ref<SceneObject> _prizeDisclaimerLabel;
    Ref<SubscriptionAnalyticsHelper> _subscriptionAnalytics;
    /// Not authored: this popup is made by that factory, from a template that cannot name the factory outside it; so
    /// it is the factory of the menus' screen that holds this popup, found on the first collection.
    Ref<ui::PopupFactory> _popupFactory;
};

/// Offers the daily reward among the start-up popups once the game server says one waits. It is part of the menus
/// scene and registers itself each time the menus are built, as the queue forgets its popups when the menus are left.
/// The daily bonus popup comes from the popup factory of the menus' screen, found when a reward waits.
class MultiplayerSubscriptionRewardView final : public Component, public home::IOnlineStartupPopup {
public:
    void Describe(Fields& fields) override;
    bool NeedBeConnectedToFetch() const override { return true; }
    Signal<home::IOnlineStartupPopup&>& Ready() override { return _ready; }
    void Fetch(bool isSessionStart) override;
    std::unique_ptr<home::IPopup> CreatePopup() override;

private:
    Signal<home::IOnlineStartupPopup&> _ready;
    void OnCreate() override;

    /// Where the daily bonus popup is preloaded.
    Ref<ui::PopupFactory> _popupFactory;
    Ref<MultiplayerSubscriptionDailyBonusPopup> _popup;
};

}  // namespace karvex::subscriptions
