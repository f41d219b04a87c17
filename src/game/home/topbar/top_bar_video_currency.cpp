/*
 * Offers one unit of a currency for a watched video and pays it out. Between SubscribeToEvents and
 * OnDismiss, the limiter, the metagame connection, the presenter and, for some placements, the ads
 * call for UpdateUI, which decides from scratch whether the button shows. A tap goes through
 * OnClickShowVideo to ShowVideo, and the video's callback leads to the payout or to
 * OnFailShowVideo. That callback may outlive the controller, so it carries what it needs to pay
 * without it.
 */
#include "game/home/topbar/top_bar_video_currency.h"

#include "base/fields.h"
#include "base/guard.h"
#include "base/strings.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/label.h"
#include "framework/core/items/item_data.h"
#include "framework/localization/localization.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/screens/screen_input.h"
#include "framework/ui/screens/screen_view_controller.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "game/ads/ads_wrapper.h"
#include "game/analytics/ads_analytics.h"
#include "game/analytics/analytics.h"
#include "game/analytics/economy_variation.h"
#include "game/app/app.h"
#include "game/economy/rewards/popups/collect_rewards_popup_player.h"
#include "game/menus/menus_screen.h"
#include "game/menus/popups/gift_confirmation_popup.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/metagame/handlers/ads_handler.h"
#include "game/profile/profile.h"
#include "game/store/items/currency_item_data.h"

namespace karvex::home {

using localization::Localization;

KARVEX_COMPONENT(TopBarVideoCurrencyView);

void TopBarVideoCurrencyView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("watchButton", _watchButton);
    fields.Required("watchButtonLabel", _watchButtonLabel);
    fields.Required("currencyData", _currencyData);
}

void TopBarVideoCurrencyView::OnEnable() {
    // The first line is the offer, in its colour; the rest follows on the same line.
    _watchButtonLabel->SetText("<color=\"#22A0C8\">" +
                               ReplaceAll(Localization::Get("FreeDiamonds"), "\n", "</color> "));
}

// The empty placement takes the defaults of Placement: the home screen, its video location, and
// listening for videos.
TopBarVideoCurrencyViewController::TopBarVideoCurrencyViewController(
    const ui::ScreenViewControllerInput& input, const Ref<TopBarVideoCurrencyView>& videoCurrencyView)
    : TopBarVideoCurrencyViewController(input, videoCurrencyView, {}) {}

TopBarVideoCurrencyViewController::TopBarVideoCurrencyViewController(
    const ui::ScreenViewControllerInput& input, const Ref<TopBarVideoCurrencyView>& videoCurrencyView,
    Placement placement)
    : _screenViewPresenter(input.ViewPresenter),
      _videoCurrencyView(videoCurrencyView),
      _giftConfirmationPopup(input.PopupRepository()->GetPreloaded<menus::GiftConfirmationPopup>()),
      _collectRewardsPopup(&economy::CollectRewardsPopupPlayer::Of(*input.PopupRepository())),
      _placement(placement) {}

TopBarVideoCurrencyViewController::~TopBarVideoCurrencyViewController() {
    OnDismiss();
}

// A missing view returns before the flag is touched, so _subscribed stays false and OnDismiss
// finds nothing to undo.
void TopBarVideoCurrencyViewController::SubscribeToEvents() {
    // The button is an optional part of the window: without it there is nothing to offer. Each presentation
    // subscribes once, as the destruction lets go too.
    if (!_videoCurrencyView || std::exchange(_subscribed, true)) return;
    App::RewardedVideoLimiter().Changed.Subscribe(this, &TopBarVideoCurrencyViewController::UpdateUI);
    _videoCurrencyView->WatchButton()->Clicked.Subscribe(this, &TopBarVideoCurrencyViewController::OnClickShowVideo);
    _screenViewPresenter->ScreenViewControllerPresented.Subscribe(this,
                                                                  &TopBarVideoCurrencyViewController::OnScreenChange);
    // A placement that does not listen must leave this single slot alone, here and in OnDismiss,
    // or it would take the slot from the button that does.
    if (_placement.listensForVideos) App::Ads().SetOnIncentivizedVideoAvailable(Guard(this, [this] { UpdateUI(); }));
    App::MetagameStatus().Connected.Subscribe(this, &TopBarVideoCurrencyViewController::UpdateUI);
    App::MetagameStatus().Disconnected.Subscribe(this, &TopBarVideoCurrencyViewController::UpdateUI);
}

void TopBarVideoCurrencyViewController::OnPresent() {
    SubscribeToEvents();
}

void TopBarVideoCurrencyViewController::OnDismiss() {
    // Makes a second dismissal harmless, such as the destructor's after an explicit OnDismiss, and
    // lets a later presentation subscribe again.
    if (!std::exchange(_subscribed, false)) return;
    // The app may be gone before the controller as everything closes; the view and the presenter
    // are then still let go below, each behind its own check.
    if (App::IsValid()) {
        App::RewardedVideoLimiter().Changed.UnsubscribeAll(this);
        App::MetagameStatus().Connected.UnsubscribeAll(this);
        App::MetagameStatus().Disconnected.UnsubscribeAll(this);
        if (_placement.listensForVideos) App::Ads().SetOnIncentivizedVideoAvailable({});
    }
    if (_videoCurrencyView) _videoCurrencyView->WatchButton()->Clicked.UnsubscribeAll(this);
    if (_screenViewPresenter) _screenViewPresenter->ScreenViewControllerPresented.UnsubscribeAll(this);
}

void TopBarVideoCurrencyViewController::OnScreenChange(ui::ScreenViewController&) {
    UpdateUI();
}

void TopBarVideoCurrencyViewController::UpdateUI() {
    const auto screen = _screenViewPresenter ? _screenViewPresenter->GetCurrentScreenViewController() : nullptr;
    // App::IsValid() has to come first, as the calls after it go through the app. With no current
    // screen the button is hidden too.
    const bool wanted = App::IsValid() && App::Ads().HasAvailableIncentivized() &&
                        App::RewardedVideoLimiter().CanWatch() && App::ShowVideoBonusOnMenu() && screen &&
                        screen->Type() == _placement.screen;
    if (!_videoCurrencyView) return;
    _videoCurrencyView->GetSceneObject().SetActive(wanted);
    _videoCurrencyView->WatchButton()->SetInteractable(wanted);
}

// The opportunity is reported before the checks, so a tap that finds no video counts as well. The
// checks are made again because a video may have gone since UpdateUI last ran; in that case
// UpdateUI takes the button away.
void TopBarVideoCurrencyViewController::OnClickShowVideo() {
    analytics::AdsAnalytics::AdViewOpportunity("rewardedVideo", EnumName(_placement.location));
    if (App::Ads().HasAvailableIncentivized() && App::RewardedVideoLimiter().CanWatch()) return ShowVideo();
    analytics::Analytics::LogAdsError("button_enabled_but_no_ads");
    UpdateUI();
}

void TopBarVideoCurrencyViewController::ShowVideo() {
    // Hides the offer while its video is being shown; a later UpdateUI brings it back if the
    // conditions still hold.
    _videoCurrencyView->GetSceneObject().SetActive(false);
    // Shared, so that repeated calls of the callback see one flag and pay once. Called with true
    // and then with false, it pays one unit the first time, and the second call only refreshes the
    // button without logging a failure.
    auto hasWatchedVideo = std::make_shared<bool>(false);
    // The item is taken now because the view may be gone when the video ends. Members may be
    // touched only after the lifeline has been checked, which is why that test stands first in the
    // condition below.
    App::Ads().ShowIncentivizedVideo(_placement.location, [this, life = Lifeline(this), hasWatchedVideo,
                                                           item = _videoCurrencyView->CurrencyData()](bool watched) {
        if (watched && !*hasWatchedVideo) {
            *hasWatchedVideo = true;
            // The diamond is the player's even if the top bar, or only its window, has gone meanwhile.
            if (life.HasExpired() || !_videoCurrencyView) {
                // Only the grant, the limiter's count and the save happen here; the popup and the
                // analytics belong to OnSuccessfulWatch, which needs the controller and its view.
                item->SetAmount(item->Amount() + 1);
                App::RewardedVideoLimiter().WatchedFreeDiamondRewarded();
                return App::SaveGame();
            }
            return OnSuccessfulWatch();
        }
        if (!life.HasExpired()) OnFailShowVideo(*hasWatchedVideo);
    });
}

void TopBarVideoCurrencyViewController::OnFailShowVideo(bool hasWatchedVideo) {
    if (!_videoCurrencyView) return;
    if (!hasWatchedVideo) analytics::Analytics::LogAdsError("fail_show_video");
    UpdateUI();
}

// Compares addresses: the view must hold the very item object of the user's hard currency, not one
// of the same kind or amount.
bool TopBarVideoCurrencyViewController::IsHardCurrencyReward() const {
    return _videoCurrencyView && &*_videoCurrencyView->CurrencyData() == &App::User().HardCurrencyData();
}

void TopBarVideoCurrencyViewController::OnSuccessfulWatch() {
    core::ItemData& item = *_videoCurrencyView->CurrencyData();
    if (IsHardCurrencyReward()) {
        analytics::Analytics::CurrencyVariation("Hard", "VideoWatched", 1, App::User().HardCurrency());
    }
    // Only asks which popup to show; the grant below does not depend on the answer, and a failed
    // check opens no popup.
    CheckShowCollectRewardsOnSuccessfulWatch();
    App::RewardedVideoLimiter().WatchedFreeDiamondRewarded();
    item.SetAmount(item.Amount() + 1);
    analytics::EconomyVariation reward;
    reward.AddCurrencyVariation("Hard", 1);
    analytics::AdsAnalytics::VideoReward(_placement.location, reward);
    // Saved last, so that the save takes in both the new amount and the limiter's count.
    App::SaveGame();
}

void TopBarVideoCurrencyViewController::CheckShowCollectRewardsOnSuccessfulWatch() {
    metagame::AdOffersHandler(App::MetagameCommunication())
        .CheckSkipMissionVideoAvailable(
            Guard(this, [this](bool success, const metagame::SkipMissionAdResponse& answer) {
                if (success) ShowCollectRewardsOnSuccessfulWatch(answer.primary.Enabled || answer.repetition.Enabled);
            }));
}

void TopBarVideoCurrencyViewController::ShowCollectRewardsOnSuccessfulWatch(bool skipVideoButtonEnabled) {
    // Either offer being enabled is enough to choose this popup. If the scene has no such popup,
    // the gift confirmation takes its place, and with neither present only the button is
    // refreshed.
    if (skipVideoButtonEnabled && _collectRewardsPopup) {
        _collectRewardsPopup->CollectRewards(Localization::Get("VideoWatched"), {}, 0, 1, 0);
    } else if (_giftConfirmationPopup) {
        _giftConfirmationPopup->Show(*_videoCurrencyView->CurrencyData(), "VideoWatched", "VideoCurrencyContent", 1);
    }
    UpdateUI();
}

}  // namespace karvex::home
