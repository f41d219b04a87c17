/*
 * Runs the video card of an energy popup whose video pays hard currency, leaving the analytics
 * names and the watched count to derived popups. UpdateVideoCard draws the card from the ads'
 * readiness and the limiter. WatchVideo turns the button off and starts the video, and
 * OnVideoEnded then pays if it was watched, redraws the card, closes the popup and shows the
 * thanks.
 */
#include "game/economy/energy/popups/diamond_video_buy_energy.h"

#include <string>

#include "base/guard.h"
#include "engine/widgets/label.h"
#include "framework/core/utils/component_extensions.h"
#include "framework/localization/numbers.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "game/ads/ads_wrapper.h"
#include "game/ads/rewarded_video_limiter.h"
#include "game/analytics/ads_analytics.h"
#include "game/analytics/analytics.h"
#include "game/analytics/economy_variation.h"
#include "game/app/app.h"
#include "game/menus/popups/gift_confirmation_popup.h"
#include "game/profile/profile.h"
#include "game/store/items/currency_item_data.h"
#include "game/store/multipliers.h"

namespace karvex::economy {

using analytics::Analytics;
using core::SetActive;

namespace {

/// What the video pays, as it is stored.
constexpr int VideoHardCurrency = 1;

}  // namespace

void DiamondVideoBuyEnergy::Describe(Fields& fields) {
    BuyEnergy::Describe(fields);
    // Both may be left unset: OnVideoEnded falls back to the player's own currency item, and
    // GiftConfirmation to the shared popup.
    fields("_hardCurrencyData", _hardCurrencyData);
    fields("_giftConfirmationPopup", _giftConfirmationPopup);
}

void DiamondVideoBuyEnergy::UpdateVideoCard() {
    // The two checks act differently: the lifetime limit removes the whole card, while a video
    // that cannot be watched now only swaps the button for its inactive look.
    const bool limit = App::RewardedVideoLimiter().HasReachedLifeTimeLimit();
    const bool canWatch = App::Ads().HasAvailableIncentivized() && App::RewardedVideoLimiter().CanWatch();
    SetActive(WatchVideoCard(), !limit);
    if (limit || !_watchVideoButton) return;
    ShowVideoButton(canWatch);
    // The label passes through the display multiplier, so it may read more than "+1" although the
    // stored amount grows by 1.
    const std::string reward =
        "+" + localization::Number(App::UiHardCurrencyMultiplier().GetDisplayValue(VideoHardCurrency));
    if (_watchVideoButtonOnRewardLabel) _watchVideoButtonOnRewardLabel->SetText(reward);
    if (_watchVideoButtonOffRewardLabel) _watchVideoButtonOffRewardLabel->SetText(reward);
    // Logged at each update that leaves the button off, including the one that follows a video.
    if (!canWatch) Analytics::LogAdsError("button_disable");
}

void DiamondVideoBuyEnergy::ShowVideoButton(bool canWatch) {
    SetActive(_watchVideoButton, canWatch);
    SetActive(_watchVideoButtonOff, !canWatch);
}

void DiamondVideoBuyEnergy::WatchVideo() {
    // Turned off before the video is asked for, so that a second press does not ask for another.
    if (_watchVideoButton) ShowVideoButton(false);
    _videoInFlight = true;
    analytics::AdsAnalytics::AdViewOpportunity("rewardedVideo", EnumName(ads::VideoLocation::FreeEnergyPopup));
    App::Ads().ShowIncentivizedVideo(ads::VideoLocation::FreeEnergyPopup,
                                     Guard(this, [this](bool watched) { OnVideoEnded(watched); }));
}

void DiamondVideoBuyEnergy::OnVideoEnded(bool watched) {
    _videoInFlight = false;
    if (watched) {
        profile::Profile& user = App::User();
        // A popup made without its hard-currency item pays into the player's own, which is the item it names.
        store::CurrencyItemData& hard = _hardCurrencyData ? *_hardCurrencyData : user.HardCurrencyData();
        hard.SetLongAmount(hard.LongAmount() + VideoHardCurrency);
        // Logged after the amount is raised, so the balance sent includes the reward: a stored 5
        // is reported as 6. Amounts here are the stored ones, not the displayed ones.
        Analytics::CurrencyVariation("Hard", VideoRewardSource(), VideoHardCurrency, user.HardCurrency());
        analytics::EconomyVariation reward;
        reward.AddCurrencyVariation("Hard", VideoHardCurrency);
        analytics::AdsAnalytics::VideoReward(Analytics::FeatureNames::BuyEnergy(VideoEnergyType()),
                                             Analytics::TransactionSource::BuyEnergy, reward);
        // Counted before UpdateVideoCard reads the limiter again, and only for a video that has
        // paid.
        CountWatchedVideo();
    } else {
        Analytics::LogAdsError("fail_show_video");
    }
    UpdateVideoCard();
    // The popup closes whether or not the video paid.
    Dismiss();
    // Thanks for a video only when it has paid: a failed or cancelled one grants nothing.
    if (!watched) return;
    if (const Ref<menus::GiftConfirmationPopup> confirmation = GiftConfirmation()) {
        confirmation->Show(_hardCurrencyData ? *_hardCurrencyData : App::User().HardCurrencyData(), "VideoWatched",
                           "VideoCurrencyContent", VideoHardCurrency);
    }
}

Ref<menus::GiftConfirmationPopup> DiamondVideoBuyEnergy::GiftConfirmation() const {
    if (_giftConfirmationPopup) return _giftConfirmationPopup;
    // The confirmation is a popup of its own, not a part of this one: a popup made without a reference to one takes
    // the confirmation that the popups share.
    const Ref<ui::ScreenViewPresenter> presenter = GetComponentInParent<ui::ScreenViewPresenter>(true);
    // Outside a screen presenter there is no shared popup to take. The null only skips the thanks,
    // since the reward has already been paid.
    return presenter ? presenter->PopupFactory().GetPreloaded<menus::GiftConfirmationPopup>() : nullptr;
}

}  // namespace karvex::economy
