#include "game/subscriptions/popup/daily_bonus.h"
#include "game/subscriptions/state/offer_views.h"

#include "base/guard.h"
#include "base/strings.h"
#include "engine/widgets/label.h"
#include "framework/localization/localization.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "game/analytics/analytics.h"
#include "game/app/app.h"
#include "game/economy/rewards/popups/collect_rewards_popup_player.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/gear/store/gear_store_widgets.h"
#include "game/metagame/records/rewards.h"
#include "game/mods/model/mod_data.h"
#include "game/mods/model/mod_item.h"
#include "game/mods/model/mod_manager.h"
#include "game/mods/packs/mod_pack_loaders.h"
#include "game/mods/packs/store_mod_pack_data.h"
#include "game/mods/views/mod_buy_thanks.h"
#include "game/store/items/store_item_pack_data.h"
#include "game/store/popups/buy_thanks.h"
#include "game/store/popups/buy_weapon_thanks.h"
#include "game/subscriptions/subscription_interactors.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::subscriptions {

using localization::Localization;

KARVEX_COMPONENT(MultiplayerSubscriptionDailyBonusPopup);
KARVEX_COMPONENT(MultiplayerSubscriptionRewardView);

namespace {

Ref<ui::PopupFactory> PopupsOf(const Component& component) {
    const Ref<ui::ScreenViewPresenter> presenter = component.GetComponentInParent<ui::ScreenViewPresenter>(true);
    return presenter ? Ref<ui::PopupFactory>(&presenter->PopupFactory()) : nullptr;
}

}  // namespace

void MultiplayerSubscriptionDailyBonusPopup::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields("_regularModBoxBuyThanks", _regularModBoxBuyThanks);
    fields("_largeModBoxBuyThanks", _largeModBoxBuyThanks);
    fields("_weaponBuyThanks", _weaponBuyThanks);
    fields("_gearBuyThanks", _gearBuyThanks);
    fields("_defaultBuyThanks", _defaultBuyThanks);
    fields("_multiLineBuyThanks", _multiLineBuyThanks);
    fields.Required("_dayOfWeekLabel", _dayOfWeekLabel);
    fields.Required("_prizeRegularModBox", _prizeRegularModBox);
    fields.Required("_prizeRegularModBoxLabel", _prizeRegularModBoxLabel);
    fields.Required("_regularModBoxLoader", _regularModBoxLoader);
    fields("_prizeLargeModBox", _prizeLargeModBox);
    fields("_prizeLargeModBoxLabel", _prizeLargeModBoxLabel);
    fields("_largeModBoxLoader", _largeModBoxLoader);
    fields.Required("_prizeGearBox", _prizeGearBox);
    fields.Required("_prizeGearBoxLabel", _prizeGearBoxLabel);
    fields.Required("_prizeDisclaimerLabel", _prizeDisclaimerLabel);
    fields("_subscriptionAnalytics", _subscriptionAnalytics);
    fields.Method("CollectReward", &MultiplayerSubscriptionDailyBonusPopup::CollectReward);
    fields.Method("LogAnalytics", &MultiplayerSubscriptionDailyBonusPopup::LogAnalytics);
}

bool MultiplayerSubscriptionDailyBonusPopup::FindThanksViews() {
    if (!_popupFactory) _popupFactory = PopupsOf(*this);
    if (!_popupFactory) return false;
    // The box of one mod is opened as the mod store's is; a box of several as a pack's.
    if (!_regularModBoxBuyThanks) _regularModBoxBuyThanks = _popupFactory->GetPreloaded<mods::ModStoreBuyThanks>();
    if (!_largeModBoxBuyThanks) _largeModBoxBuyThanks = _popupFactory->GetPreloaded<mods::ModPackStoreBuyThanks>();
    if (!_weaponBuyThanks) _weaponBuyThanks = _popupFactory->GetPreloaded<store::BuyWeaponThanks>();
    if (!_gearBuyThanks) _gearBuyThanks = _popupFactory->GetPreloaded<gear::GearGachaBuyThanks>();
    if (!_defaultBuyThanks) _defaultBuyThanks = _popupFactory->GetPreloaded<store::BuyThanks>();
    if (!_multiLineBuyThanks) _multiLineBuyThanks = _defaultBuyThanks;
    return true;
}

void MultiplayerSubscriptionDailyBonusPopup::SetData(const Ref<store::StoreItemPackData>& rewardType) {
    if (!rewardType || !App::IsValid()) return;
    for (const Ref<SceneObject>& view : {_prizeRegularModBox, _prizeLargeModBox, _prizeGearBox, _prizeDisclaimerLabel})
        view->SetActive(false);
    _dayOfWeekLabel->SetText(MultiplayerSubscriptionInteractor::GetDailyRewardWeekdayText());
    const std::string title = ToUpper(rewardType->Title());
    if (const Ref<mods::StoreModPackData> box = rewardType.As<mods::StoreModPackData>()) {
        // A large box shows as a regular one: the large box's own views stay hidden.
        _prizeRegularModBox->SetActive(true);
        _prizeRegularModBoxLabel->SetText(title);
        _regularModBoxLoader->SetUpUi(box);
    } else if (rewardType.As<gear::StoreGearPackData>()) {
        _prizeDisclaimerLabel->SetActive(true);
        _prizeGearBox->SetActive(true);
        _prizeGearBoxLabel->SetText(title);
    }
}

void MultiplayerSubscriptionDailyBonusPopup::CollectReward() {
    // Without a running game there is no interactor to collect from.
    if (!App::IsValid()) return;
    App::MultiplayerSubscriptionInteractor().CollectDailyReward(Guard(
        this,
        [this](const Ref<store::StoreItemPackData>& reward, const std::optional<metagame::CurrencyReward>& currency) {
            OnRewardCollected(reward, currency);
        }));
}

// The mod's title, a space, and its level.
std::string MultiplayerSubscriptionDailyBonusPopup::ModLine(const mods::ModItem& mod) {
    return mod.ModInfo()->Title() + " " + Localization::Format("ModLvl", mod.CurrentLevel());
}

void MultiplayerSubscriptionDailyBonusPopup::ShowModThanks(const std::vector<mods::ModItemPtr>& mods,
                                                           const Ref<mods::ModBuyThanks>& boxThanks,
                                                           const Ref<store::BuyThanks>& textThanks) {
    std::vector<mods::ModItemPtr> given;
    for (const mods::ModItemPtr& mod : mods) {
        if (mod && mod->ModInfo()) given.push_back(mod);
    }
    // A box that gave nothing has nothing to thank for, and the box opening needs a mod for each of its models.
    if (given.empty()) return;
    if (boxThanks && App::ModManager().IsCached()) {
        boxThanks->Init(given);
        boxThanks->ShowModBuyThanks({});
        return;
    }
    if (!textThanks) return;
    if (given.size() == 1) return textThanks->Show(ModLine(*given.front()), "");
    std::vector<std::string> lines;
    for (const mods::ModItemPtr& mod : given) lines.push_back(ModLine(*mod));
    textThanks->Show(Join(lines, "\n"), "");
}

void MultiplayerSubscriptionDailyBonusPopup::OnRewardCollected(
    const Ref<store::StoreItemPackData>& reward, const std::optional<metagame::CurrencyReward>& currencyReward) {
    // The popup's template binds no event to the analytics call, so it is made here, once the game server's answer
    // is in. A collection that the game server refused gave nothing, and is not reported as collected.
    if (reward || currencyReward) LogAnalytics();
    const bool inMenus = FindThanksViews();
    if (currencyReward && inMenus) {
        economy::CollectRewardsPopupPlayer::Of(*_popupFactory)
            .CollectHardCurrency(currencyReward->gems)
            .CollectPvpCurrency(currencyReward->tokens)
            .Play("");
    }
    if (!reward) {
        Dismiss();
        return;
    }
    App::MultiplayerSubscriptionInteractor().PersistAndLogDailyReward(reward);
    if (!inMenus) {
        Dismiss();
        return;
    }
    if (const Ref<mods::StoreModPackData> box = reward.As<mods::StoreModPackData>()) {
        if (box->GotWeapon()) {
            const std::vector<store::PackItem> items = box->Items();
            const Ref<core::LongItemData> first = items.empty() ? nullptr : items.front().Item();
            const std::string title = first ? first->Title() : std::string();
            if (!title.empty()) {
                // The weapon's thanks view draws the weapon it is given and has nothing to draw without one, so an
                // item that is not a weapon is thanked for by its title alone.
                if (auto* weapon = first.As<weapons::WeaponData>(); weapon && _weaponBuyThanks) {
                    _weaponBuyThanks->Show(*weapon, title);
                } else if (_defaultBuyThanks) {
                    _defaultBuyThanks->Show(title, "");
                }
            }
        } else if (box->AwardedMods().size() > 1) {
            ShowModThanks(box->AwardedMods(), _largeModBoxBuyThanks, _multiLineBuyThanks);
        } else {
            ShowModThanks(box->AwardedMods(), _regularModBoxBuyThanks, _defaultBuyThanks);
        }
    } else if (const Ref<gear::StoreGearPackData> gearBox = reward.As<gear::StoreGearPackData>()) {
        if (const Ref<gear::GearData> gear = gearBox->AwardedGear()) {
            if (App::GearManager().IsBundleReady() && _gearBuyThanks) {
                _gearBuyThanks->InitializeUi(gear);
                _gearBuyThanks->Show(gear->Title(), "");
            } else if (_defaultBuyThanks) {
                _defaultBuyThanks->Show(gear->Title(), "");
            }
        }
    }
    Dismiss();
}

void MultiplayerSubscriptionDailyBonusPopup::LogAnalytics() {
    // A popup laid out without its helper has no context to give: the event keeps the one already set.
    if (_subscriptionAnalytics) _subscriptionAnalytics->UpdateAnalyticsInfo();
    analytics::Analytics::LogSubscriptionCollectedDailyReward();
}

void MultiplayerSubscriptionRewardView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("popupFactory", _popupFactory);
}

void MultiplayerSubscriptionRewardView::OnCreate() {
    // A view built where no game runs (a screen loaded on its own) has no start-up queue to join.
    if (App::IsValid()) App::StartupPopupQueue().AddOnlineStartupPopup(*this);
}

void MultiplayerSubscriptionRewardView::Fetch(bool) {
    App::MultiplayerSubscriptionInteractor().HasDailyRewardAvailable(
        Guard(this, [this](bool hasReward, const Ref<store::StoreItemPackData>& pack) {
            if (!hasReward) return;
            _popup = _popupFactory->GetPreloaded<MultiplayerSubscriptionDailyBonusPopup>();
            // A factory that preloads no daily bonus popup leaves nothing to show: the view stays silent, as without
            // a reward, rather than reporting ready with no popup.
            if (!_popup) return;
            _popup->SetData(pack);
            _ready(*this);
        }));
}

std::unique_ptr<home::IPopup> MultiplayerSubscriptionRewardView::CreatePopup() {
    // The queue asks only after Ready, when the popup is prepared; asked before, there is nothing to wrap.
    if (!_popup) return nullptr;
    return std::make_unique<home::Popup>(_popup);
}

}  // namespace karvex::subscriptions
