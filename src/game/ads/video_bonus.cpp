/*
 * Decides once a session whether to offer a gift for a video, then runs the offer and pays the
 * gift. OnStartSession asks the server for the odds and keeps the result, CanShowOffer reads it,
 * and GetGift adds the checks that can change from moment to moment. The popup then leads from the
 * offer to the video, the payment, the save and the thanks. A shared flag bridges the time between
 * the two popups, so that the returned function sees the whole chain as one.
 */
#include "game/ads/video_bonus.h"

#include <memory>
#include <random>

#include "base/guard.h"
#include "framework/localization/localization.h"
#include "framework/localization/numbers.h"
#include "framework/ui/popups/popup_factory.h"
#include "game/ads/ads_initialization_policy.h"
#include "game/ads/ads_wrapper.h"
#include "game/analytics/ads_analytics.h"
#include "game/analytics/analytics.h"
#include "game/analytics/economy_variation.h"
#include "game/app/app.h"
#include "game/menus/popups/confirm_popup.h"
#include "game/menus/popups/gift_confirmation_popup.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/metagame/handlers/ads_handler.h"
#include "game/profile/profile.h"
#include "game/store/items/currency_item_data.h"
#include "game/store/multipliers.h"

namespace karvex::ads {

using localization::Localization;

void VideoBonus::OnStartSession() {
    // Both are cleared before the early return, so a session without ads or without an answer
    // offers nothing, whatever the previous one decided.
    _offeredThisSession = false;
    _fetched = false;
    // With ads switched off by the settings there is no bonus to fetch; nor for a bonus made without the game.
    if (!AdsInitializationPolicy::ShouldInitialize() || !App::IsValid()) return;
    App::MetagameStatus().ExecuteOnConnect(Guard(this, [this] {
        metagame::AdOffersHandler(App::MetagameCommunication())
            .GetVideoBonusProbability(
                Guard(this, [this](bool success, const metagame::VideoBonusProbabilityResponse& answer) {
                    // Without the server's answer no bonus is offered this session.
                    if (!success) return;
                    _fetched = true;
                    // With the odds switched off the bonus is offered in every session that gets
                    // an answer.
                    if (!answer.enableProbabilisticShowVideo) {
                        _offeredThisSession = true;
                        return;
                    }
                    // Seeded once per thread and kept, so later sessions continue the same
                    // sequence.
                    static thread_local std::mt19937 random{std::random_device{}()};
                    // A ratio of 0.25 offers the bonus on a roll of 0.1 and not on 0.6, and a
                    // ratio of 0 gives none. The roll is kept, so returning to the menus does not
                    // draw again.
                    _offeredThisSession = std::uniform_real_distribution<float>(0, 1)(random) < answer.videoShowRatio;
                }));
    }));
}

bool VideoBonus::CanShowOffer() const {
    return _fetched && _offeredThisSession && App::ShowVideoBonusOnMenu();
}

std::optional<VideoBonusGift> VideoBonus::GetGift() const {
    // The offer may be due while no video is ready or the limiter says no, so the caller must be
    // prepared for no gift even when CanShowOffer is true.
    if (!CanShowOffer() || !App::Ads().HasAvailableIncentivized() || !App::RewardedVideoLimiter().CanWatch()) {
        return std::nullopt;
    }
    return VideoBonusGift{true, HardCurrencyGift};
}

std::function<bool()> VideoBonusPopup::Show(ui::PopupFactory& popups, const VideoBonusGift& gift) {
    const Ref<ui::PopupFactory> factory = &popups;
    const Ref<menus::ConfirmPopup> offer = popups.Get<menus::ConfirmPopup>();
    // Fetched now, before it is needed, so that the returned function can watch it from the start.
    const Ref<menus::GiftConfirmationPopup> thanks = popups.GetPreloaded<menus::GiftConfirmationPopup>();
    // From the tap on Watch until the video's answer is in: the network's own view plays it meanwhile.
    const auto watching = std::make_shared<bool>(false);
    // The gift as the player sees it: diamonds at their shown scale, as the thanks and the counter show them.
    const std::string amount = localization::Number(
        gift.isHardCurrency ? App::UiHardCurrencyMultiplier().GetDisplayValue(gift.amount) : gift.amount);
    const char* message = gift.isHardCurrency ? "VideoBonusMessage" : "VideoBonusMessageCoins";
    offer->Show(Localization::Get("VideoBonusTitle"), Localization::Format(message, amount),
                Localization::Get("FinishLevelVideoSkip"), Localization::Get("FinishLevelVideoWatch"),
                [factory, gift, watching](bool watch) {
                    if (!watch) return;
                    // Counted on the tap, before availability is checked, so an opportunity can be
                    // logged without a video following it.
                    analytics::AdsAnalytics::AdViewOpportunity("rewardedVideo",
                                                               EnumName(VideoLocation::VideoGemsBonusPopup));
                    // A video that went meanwhile is not asked for, and so would never answer.
                    if (!App::Ads().HasAvailableIncentivized()) return;
                    *watching = true;
                    // The flag is raised before this call, because an answer given during the call
                    // would otherwise be overwritten and leave the flag stuck at true.
                    App::Ads().ShowIncentivizedVideo(
                        VideoLocation::VideoGemsBonusPopup, [factory, gift, watching](bool completed) {
                            // Lowers the flag on every way out of the callback, the early return
                            // included. As it runs last, the thanks are already asked to show by
                            // then, and the returned function sees no gap in which another popup
                            // could open.
                            const struct Answered {
                                std::shared_ptr<bool> watching;
                                ~Answered() { *watching = false; }
                            } answered{watching};
                            if (!completed) return analytics::Analytics::LogAdsError("fail_show_video");
                            profile::Profile& user = App::User();
                            analytics::EconomyVariation reward;
                            if (gift.isHardCurrency) {
                                // The balance changes before it is logged, so the event carries
                                // the new total: 10 diamonds and a gift of 1 log a change of 1 and
                                // a balance of 11. The raw amount is added, not the display value
                                // from the message.
                                user.SetHardCurrency(user.HardCurrency() + gift.amount);
                                analytics::Analytics::CurrencyVariation("Hard", "VideoBonusPopup", gift.amount,
                                                                        user.HardCurrency());
                                reward.AddCurrencyVariation("Hard", gift.amount);
                                // Closes the limiter until the server answers, so GetGift returns
                                // nothing in the meantime.
                                App::RewardedVideoLimiter().WatchedBonusPopupHardVideo();
                            } else {
                                user.SetSoftCurrency(user.SoftCurrency() + gift.amount);
                                analytics::Analytics::CurrencyVariation("Soft", "VideoBonusPopup", gift.amount,
                                                                        user.SoftCurrency());
                                reward.AddCurrencyVariation("Soft", gift.amount);
                                App::RewardedVideoLimiter().WatchedBonusPopupSoftVideo();
                            }
                            analytics::AdsAnalytics::VideoReward(VideoLocation::VideoGemsBonusPopup, reward);
                            // Saved once the gift is in the profile and before the thanks open, so
                            // closing the game on that popup does not lose it.
                            App::SaveGame();
                            // The factory may have gone while the video played; the gift is paid
                            // all the same and only the thanks are left out. Coins are paid
                            // without thanks.
                            if (factory && gift.isHardCurrency) {
                                factory->GetPreloaded<menus::GiftConfirmationPopup>()->Show(
                                    user.HardCurrencyData(), "VideoWatched", "VideoCurrencyContent", gift.amount);
                            }
                        });
                });
    // Checks the three stages in turn: the offer, the video, the thanks.
    return [offer, thanks, watching] {
        return (offer && offer->IsShowing()) || *watching || (thanks && thanks->IsShowing());
    };
}

}  // namespace karvex::ads
