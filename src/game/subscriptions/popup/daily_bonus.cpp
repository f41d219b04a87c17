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
#include "game/metagame/records/rewards.h"
#include "game/mods/model/mod_data.h"
#include "game/mods/model/mod_item.h"
#include "game/mods/packs/store_mod_pack_data.h"
#include "game/store/items/store_item_pack_data.h"
#include "game/store/popups/buy_thanks.h"
#include "game/subscriptions/subscription_interactors.h"

namespace karvex::subscriptions {

using localization::Localization;

KARVEX_COMPONENT(MultiplayerSubscriptionDailyBonusPopup);

namespace {

Ref<ui::PopupFactory> PopupsOf(const Component& component) {
    const Ref<ui::ScreenViewPresenter> presenter = component.GetComponentInParent<ui::ScreenViewPresenter>(true);
    return presenter ? Ref<ui::PopupFactory>(&presenter->PopupFactory()) : nullptr;
}

}  // namespace

void MultiplayerSubscriptionDailyBonusPopup::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("_dayOfWeekLabel", _dayOfWeekLabel);
    fields("_prizeRegularModBox", _prizeRegularModBox);
    fields("_prizeRegularModBoxLabel", _prizeRegularModBoxLabel);
    fields("_prizeGearBox", _prizeGearBox);
    fields("_prizeGearBoxLabel", _prizeGearBoxLabel);
    fields("_prizeDisclaimerLabel", _prizeDisclaimerLabel);
    fields("_subscriptionAnalytics", _subscriptionAnalytics);
    fields.Method("CollectReward", &MultiplayerSubscriptionDailyBonusPopup::CollectReward);
}

void MultiplayerSubscriptionDailyBonusPopup::SetData(const Ref<store::StoreItemPackData>& rewardType) {
    if (!rewardType || !App::IsValid()) return;
    for (const Ref<SceneObject>& view : {_prizeRegularModBox, _prizeGearBox, _prizeDisclaimerLabel}) {
        if (view) view->SetActive(false);
    }
    _dayOfWeekLabel->SetText(MultiplayerSubscriptionInteractor::GetDailyRewardWeekdayText());
    const std::string title = ToUpper(rewardType->Title());
    if (rewardType.As<mods::StoreModPackData>()) {
        if (_prizeRegularModBox) _prizeRegularModBox->SetActive(true);
        if (_prizeRegularModBoxLabel) _prizeRegularModBoxLabel->SetText(title);
    } else {
        if (_prizeDisclaimerLabel) _prizeDisclaimerLabel->SetActive(true);
        if (_prizeGearBox) _prizeGearBox->SetActive(true);
        if (_prizeGearBoxLabel) _prizeGearBoxLabel->SetText(title);
    }
}

void MultiplayerSubscriptionDailyBonusPopup::CollectReward() {
    if (!App::IsValid()) return;
    App::MultiplayerSubscriptionInteractor().CollectDailyReward(Guard(
        this,
        [this](const Ref<store::StoreItemPackData>& reward, const std::optional<metagame::CurrencyReward>& currency) {
            OnRewardCollected(reward, currency);
        }));
}

void MultiplayerSubscriptionDailyBonusPopup::OnRewardCollected(
    const Ref<store::StoreItemPackData>& reward, const std::optional<metagame::CurrencyReward>& currencyReward) {
    LogAnalytics();
    const Ref<ui::PopupFactory> popups = PopupsOf(*this);
    if (currencyReward && popups) {
        economy::CollectRewardsPopupPlayer::Of(*popups)
            .CollectHardCurrency(currencyReward->gems)
            .CollectPvpCurrency(currencyReward->tokens)
            .Play("");
    }
    if (!reward) {
        Dismiss();
        return;
    }
    App::MultiplayerSubscriptionInteractor().PersistAndLogDailyReward(reward);
    if (popups) {
        if (const auto* box = reward.As<mods::StoreModPackData>(); box && !box->GotWeapon()) {
            std::vector<std::string> lines;
            for (const mods::ModItemPtr& mod : box->AwardedMods()) {
                if (mod)
                    lines.push_back(mod->ModInfo()->Title() + " " +
                                    Localization::Format("ModLvl", mod->CurrentLevel()));
            }
            if (!lines.empty()) popups->GetPreloaded<store::BuyThanks>()->Show(Join(lines, "\n"), "");
        } else if (const std::string gear = App::MultiplayerSubscriptionInteractor().LastRewardGearId();
                   !gear.empty()) {
            economy::CollectRewardsPopupPlayer::Of(*popups).CollectGearReward({gear}).Play("");
        }
    }
    Dismiss();
}

void MultiplayerSubscriptionDailyBonusPopup::LogAnalytics() {
    if (_subscriptionAnalytics) {
        _subscriptionAnalytics->UpdateAnalyticsInfo();
    } else {
        analytics::Analytics::SetLastSubscriptionType(analytics::SubscriptionType::MultiplayerSubscription);
    }
    analytics::Analytics::LogSubscriptionCollectedDailyReward();
}

MultiplayerSubscriptionRewardView::MultiplayerSubscriptionRewardView(home::StartupPopupQueue& queue) {
    queue.AddOnlineStartupPopup(*this);
}

void MultiplayerSubscriptionRewardView::Fetch(bool) {
    if (!App::IsValid()) return;
    App::MultiplayerSubscriptionInteractor().HasDailyRewardAvailable(
        Guard(this, [this](bool hasReward, const Ref<store::StoreItemPackData>& pack) {
            if (!hasReward) return;
            const Ref<ui::ScreenViewPresenter> presenter = FindObjectOfType<ui::ScreenViewPresenter>();
            if (!presenter) return;
            _popup = presenter->PopupFactory().GetPreloaded<MultiplayerSubscriptionDailyBonusPopup>();
            _popup->SetData(pack);
            Ready(*this);
        }));
}

std::unique_ptr<home::IPopup> MultiplayerSubscriptionRewardView::CreatePopup() {
    if (!_popup) return nullptr;
    return std::make_unique<home::Popup>(_popup);
}

}  // namespace karvex::subscriptions
