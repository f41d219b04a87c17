#include "game/pvp/hub/screens/multiplayer_buy_energy.h"

#include "base/guard.h"
#include "engine/widgets/label.h"
#include "framework/core/utils/component_extensions.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "game/ads/ads_wrapper.h"
#include "game/ads/rewarded_video_limiter.h"
#include "game/analytics/ads_analytics.h"
#include "game/analytics/analytics.h"
#include "game/analytics/economy_variation.h"
#include "game/app/app.h"
#include "game/menus/popups/gift_confirmation_popup.h"
#include "game/metagame/records/energy_types.h"
#include "game/profile/profile.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/store/items/currency_item_data.h"
#include "game/store/items/time_rechargeable_item_data.h"
#include "game/store/multipliers.h"
#include "game/subscriptions/subscription_interactors.h"

namespace karvex::pvp {

using analytics::Analytics;
using core::SetActive;

KARVEX_COMPONENT(MultiplayerBuyEnergy);

namespace {

/// What the video pays, as it is stored.
constexpr int VideoHardCurrency = 1;

}  // namespace

void MultiplayerBuyEnergy::Describe(Fields& fields) {
    BuyEnergy::Describe(fields);
    fields("_hardCurrencyData", _hardCurrencyData);
    fields("_giftConfirmationPopup", _giftConfirmationPopup);
}

void MultiplayerBuyEnergy::OnEnable() {
    // The campaign's energy is not this popup's concern: it follows the arena's.
    PopupView::OnEnable();
    _dismissNextFrame = false;
    App::PvpManager().EnergyItem().AmountChanged.Subscribe(this, &MultiplayerBuyEnergy::OnPvpEnergyChanged);
    Subscription().OnChanged.Subscribe(this, &MultiplayerBuyEnergy::AdjustCards);
    UpdateVideoCard();
    AdjustCards();
}

void MultiplayerBuyEnergy::OnDisable() {
    BuyEnergy::OnDisable();
    if (!App::IsValid()) return;
    App::PvpManager().EnergyItem().AmountChanged.UnsubscribeAll(this);
}

void MultiplayerBuyEnergy::OnUpdate() {
    if (!_dismissNextFrame) return;
    _dismissNextFrame = false;
    Dismiss();
}

analytics::SubscriptionSource MultiplayerBuyEnergy::SubscriptionAnalyticsSource() const {
    return _shouldAutoStartMission ? analytics::SubscriptionSource::NotEnoughPvpEnergyPopup
                                   : analytics::SubscriptionSource::BuyPvpEnergyPopup;
}

void MultiplayerBuyEnergy::OnPvpEnergyChanged(int oldValue, int newValue) {
    if (newValue > oldValue && newValue == App::PvpManager().MaxEnergy()) _dismissNextFrame = true;
}

void MultiplayerBuyEnergy::UpdateVideoCard() {
    const bool limit = App::RewardedVideoLimiter().HasReachedLifeTimeLimit();
    const bool canWatch = App::Ads().HasAvailableIncentivized() && App::RewardedVideoLimiter().CanWatch();
    SetActive(_watchVideoCard, !limit);
    if (limit || !_watchVideoButton) return;
    ShowVideoButton(canWatch);
    const std::string reward =
        "+" + std::to_string(store::UiHardCurrencyMultiplier::GetDisplayValue(VideoHardCurrency));
    if (_watchVideoButtonOnRewardLabel) _watchVideoButtonOnRewardLabel->SetText(reward);
    if (_watchVideoButtonOffRewardLabel) _watchVideoButtonOffRewardLabel->SetText(reward);
    if (!canWatch) Analytics::LogAdsError("button_disable");
}

void MultiplayerBuyEnergy::ShowVideoButton(bool canWatch) {
    SetActive(_watchVideoButton, canWatch);
    SetActive(_watchVideoButtonOff, !canWatch);
}

void MultiplayerBuyEnergy::WatchVideo() {
    if (_watchVideoButton) ShowVideoButton(false);
    analytics::AdsAnalytics::AdViewOpportunity(ads::VideoLocation::FreeEnergyPopup);
    App::Ads().ShowIncentivizedVideo(ads::VideoLocation::FreeEnergyPopup,
                                     Guard(this, [this](bool watched) { OnVideoEnded(watched); }));
}

void MultiplayerBuyEnergy::OnVideoEnded(bool watched) {
    if (watched) {
        profile::Profile& user = App::User();
        store::CurrencyItemData& hard = _hardCurrencyData ? *_hardCurrencyData : user.HardCurrencyData();
        hard.SetLongAmount(hard.LongAmount() + VideoHardCurrency);
        Analytics::CurrencyVariation("Hard", "PvpVideoWatched", VideoHardCurrency, user.HardCurrency());
        analytics::EconomyVariation reward;
        reward.AddCurrencyVariation("Hard", VideoHardCurrency);
        analytics::AdsAnalytics::VideoReward(Analytics::FeatureNames::BuyEnergy(metagame::EnergyTypes::Arena),
                                             Analytics::TransactionSource::BuyEnergy, reward);
        App::RewardedVideoLimiter().WatchedDiamondGiftOnPvpEnergyPopup();
    } else {
        Analytics::LogAdsError("fail_show_video");
    }
    UpdateVideoCard();
    Dismiss();
    if (!watched) return;
    if (const Ref<menus::GiftConfirmationPopup> confirmation = GiftConfirmation()) {
        confirmation->Show(_hardCurrencyData ? *_hardCurrencyData : App::User().HardCurrencyData(), "VideoWatched",
                           VideoHardCurrency);
    }
}

Ref<menus::GiftConfirmationPopup> MultiplayerBuyEnergy::GiftConfirmation() const {
    if (_giftConfirmationPopup) return _giftConfirmationPopup;
    const Ref<ui::ScreenViewPresenter> presenter = GetComponentInParent<ui::ScreenViewPresenter>(true);
    return presenter ? presenter->PopupFactory().GetPreloaded<menus::GiftConfirmationPopup>() : nullptr;
}

}  // namespace karvex::pvp
