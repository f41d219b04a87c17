#include "game/economy/energy/popups/energy_buy_popup_controller.h"

#include <algorithm>

#include "base/guard.h"
#include "base/log.h"
#include "framework/ui/popups/loading_and_error_popup_factory.h"
#include "framework/ui/popups/popup_factory.h"
#include "game/ads/ads_wrapper.h"
#include "game/analytics/ads_analytics.h"
#include "game/analytics/analytics.h"
#include "game/analytics/economy_variation.h"
#include "game/app/app.h"
#include "game/challenges/tournament/tournament_buy_energy.h"
#include "game/economy/energy/energy_service.h"
#include "game/economy/energy/popups/buy_energy.h"
#include "game/economy/energy/popups/energy_buy_popup.h"
#include "game/economy/energy/watch_ad_video_for_energy.h"
#include "game/menus/popups/gift_confirmation_popup.h"
#include "game/metagame/records/energy_types.h"
#include "game/profile/profile.h"
#include "game/pvp/hub/screens/multiplayer_buy_energy.h"
#include "game/store/items/currency_item_data.h"
#include "game/store/panel/buy_panel.h"
#include "game/store/store.h"
#include "game/subscriptions/popup/subscription_popup.h"
#include "game/subscriptions/subscription_interactors.h"

namespace karvex::economy {
namespace {

using analytics::Analytics;
using analytics::SubscriptionSource;
using metagame::EnergyTypes;
using subscriptions::SubscriptionType;

/// What the extra cards of one energy pay and report.
struct CardTerms {
    std::string_view energyType;
    int videoHardCurrency;
    std::string_view videoKind;
    SubscriptionSource buySource;
    SubscriptionSource notEnoughSource;
};

const CardTerms& TermsOf(std::string_view energyType) {
    using enum SubscriptionSource;
    static constexpr CardTerms listed[] = {
        {EnergyTypes::SinglePlayer, 0, "", BuyEnergyPopup, NotEnoughEnergyPopup},
        {EnergyTypes::ZivazAru, 1, "TournamentVideoWatched", BuyZivazAruEnergyPopup, NotEnoughZivazAruEnergyPopup},
        {EnergyTypes::Arena, 1, "PvpVideoWatched", BuyPvpEnergyPopup, NotEnoughPvpEnergyPopup}};
    static constexpr CardTerms other{"", 1, "GenericEnergyVideoWatched", BuyGenericEnergyPopup,
                                     NotEnoughGenericEnergyPopup};
    const auto found = std::ranges::find(listed, energyType, &CardTerms::energyType);
    return found == std::end(listed) ? other : *found;
}

/// Null for an energy that no subscription boosts.
subscriptions::SubscriptionInteractor* SubscriptionOf(const IEnergy& energy) {
    if (!energy.Config().HasSubscriptionPlan()) return nullptr;
    return &subscriptions::Subscriptions::GetSubscriptionInteractor(energy.Config().SubscriptionPlan());
}

}  // namespace

EnergyBuyPopupController::EnergyBuyPopupController(ui::PopupFactory& popupFactory) : _popupFactory(&popupFactory) {}

void EnergyBuyPopupController::Setup(const std::string& energyType, bool notEnoughEnergy) {
    _notEnoughEnergy = notEnoughEnergy;
    _useRevampedEnergyPopup = ui::PopupRevampConfig::Get().EnableRevampedEnergyRefillPopup;
    _popupView.Reset();
    // A set-up after one whose popup never closed would otherwise answer each click twice.
    _listening.reset();
    if (!_useRevampedEnergyPopup && energyType == EnergyTypes::SinglePlayer) {
        _popupView = _popupFactory->GetPreloaded<BuyEnergy>();
    } else if (!_useRevampedEnergyPopup && energyType == EnergyTypes::ZivazAru) {
        _popupView = _popupFactory->GetPreloaded<challenges::TournamentBuyEnergy>();
    } else if (!_useRevampedEnergyPopup && energyType == EnergyTypes::Arena) {
        _popupView = _popupFactory->GetPreloaded<pvp::MultiplayerBuyEnergy>();
    } else if (IEnergy* energy = App::ServicesProvider().GetEnergyService().GetEnergy(energyType)) {
        _energy = energy;
        _buyable = &energy->StoreItem();
        _energyBuyPopup = _popupFactory->GetPreloaded<EnergyBuyPopup>();
        _energyBuyPopupRevamped = _popupFactory->GetPreloaded<EnergyBuyPopupRevamped>();
        _subscriptionInteractor = SubscriptionOf(*energy);
        SetupRefillPopup(*energy, _useRevampedEnergyPopup);
    }
}

void EnergyBuyPopupController::SetupRefillPopup(IEnergy& energy, bool useRevampedPopup) {
    if (useRevampedPopup && !_energyBuyPopupRevamped) {
        Log::Error("[EnergyBuyPopupController:SetupNewEnergyPopup] -> energyBuyPopup was destroyed.");
        return;
    }
    EnergyBuyPopup& popup = useRevampedPopup ? *_energyBuyPopupRevamped : *_energyBuyPopup;
    _popupView = &popup;

    _listening = std::make_unique<Tracked>();
    Tracked* const owner = _listening.get();
    popup.RefillClick.Subscribe(owner, [this] { OnRefillClicked(); });
    popup.WatchVideo().WatchVideoClicked.Subscribe(owner, [this](const auto& info) { OnWatchVideoClicked(info); });
    popup.Subscribe().SubscribeClicked.Subscribe(owner, [this](const auto& info) { OnSubscribeClicked(info); });
    App::Store().ItemBought.Subscribe(owner, [this](store::IBuyable& item, int, store::Currency) {
        if (&item == _buyable.Get()) DismissPopups();
    });
    if (subscriptions::SubscriptionInteractor* subscription = _subscriptionInteractor) {
        subscription->OnChanged.Subscribe(owner, [this, subscription] {
            if (subscription->IsSubscriber()) DismissPopups();
        });
    }
    popup.Dismissed.Subscribe(owner, [this] {
        _subscriptionInteractor = nullptr;
        _listening.reset();
    });

    popup.Setup({.Buyable = _buyable, .Energy = &energy, .NotEnoughEnergy = _notEnoughEnergy});
    popup.WatchVideo().Setup(CreateWatchVideoInfo());
    popup.Subscribe().Setup(CreateSubscribeInfo());
}

void EnergyBuyPopupController::Show() {
    if (BuyEnergy* classic = _popupView.As<BuyEnergy>()) {
        _notEnoughEnergy ? classic->ShowNotEnoughEnergy() : classic->ShowBuyEnergy();
    } else if (_popupView) {
        _popupView->Show();
    }
}

void EnergyBuyPopupController::DismissPopups() {
    if (_energyBuyPopup) _energyBuyPopup->Dismiss();
    if (_energyBuyPopupRevamped) _energyBuyPopupRevamped->Dismiss();
}

EnergyBuyPopupWatchVideo::SetupInfo EnergyBuyPopupController::CreateWatchVideoInfo() const {
    const CardTerms& terms = TermsOf(_energy->EnergyType());
    const bool isOffered = !App::RewardedVideoLimiter().HasReachedLifeTimeLimit();
    const bool isAvailable = WatchAdVideoForEnergy::IsVideoAvailable();
    if (isOffered && !isAvailable) Analytics::LogAdsError("button_disable");
    return {isOffered, isAvailable, terms.videoHardCurrency, std::string(terms.videoKind), _energy};
}

EnergyBuyPopupSubscribe::SetupInfo EnergyBuyPopupController::CreateSubscribeInfo() const {
    EnergyBuyPopupSubscribe::SetupInfo info{.Energy = _energy,
                                            .SubscriptionType = _energy->Config().SubscriptionPlan()};
    info.Enabled = _subscriptionInteractor && _subscriptionInteractor->CanSubscribe();
    if (!info.Enabled) return info;

    const CardTerms& terms = TermsOf(_energy->EnergyType());
    info.AnalyticsSubscriptionSource = _notEnoughEnergy ? terms.notEnoughSource : terms.buySource;
    switch (info.SubscriptionType) {
        case SubscriptionType::Premium:
            info.AnalyticsSubscriptionType = analytics::SubscriptionType::SinglePlayerSubscription;
            break;
        case SubscriptionType::PremiumPlus:
            info.AnalyticsSubscriptionType = analytics::SubscriptionType::MultiplayerSubscription;
            break;
        default: info.AnalyticsSubscriptionType = analytics::SubscriptionType::NotSpecified; break;
    }
    return info;
}

void EnergyBuyPopupController::OnRefillClicked() {
    using enum store::BuyOptions;
    // The classic popup's panel runs the purchase for either of them. It confirms and thanks with the menus' shared
    // buy confirmation and thank-you popups, which are the preloaded ones.
    store::BuyPanel& panel = _energyBuyPopup->BuyPanel();
    // Bound anew on every click even when nothing it is given differs: the panel picks the currency it pays with as it
    // is bound, and the refill turns free or paid as its free refills renew or run out, which no store event tells.
    panel.Set(_buyable.Get(), 1, Soft | Hard | Pvp, Alignment{0.5F, 0.5F}, 0, true);
    panel.ShowFreeItemConfirmation = true;
    panel.BuyAny();
}

void EnergyBuyPopupController::OnWatchVideoClicked(const EnergyBuyPopupWatchVideo::SetupInfo& info) {
    _popupView.As<EnergyBuyPopup>()->WatchVideo().SetVideoAvailable(false);
    // The view opportunity ("rewardedVideo" at "FreeEnergyPopup") and the request at that placement are the same for
    // the classic popups, so both live with the video-for-energy rule.
    WatchAdVideoForEnergy::ShowVideo(Guard(this, [this, info](bool watched) { OnVideoEnded(info, watched); }));
}

void EnergyBuyPopupController::OnVideoEnded(const EnergyBuyPopupWatchVideo::SetupInfo& info, bool success) {
    if (success && _energy->EnergyType() == EnergyTypes::SinglePlayer) {
        // The campaign's unit of energy, above its maximum if need be, and the limiter's count of it.
        WatchAdVideoForEnergy::GrantEnergy();
        return DismissPopups();
    }
    if (success) return GrantHardCurrency(info);
    Analytics::LogAdsError("fail_show_video");
    if (EnergyBuyPopup* popup = _popupView.As<EnergyBuyPopup>()) popup->WatchVideo().Setup(CreateWatchVideoInfo());
}

void EnergyBuyPopupController::GrantHardCurrency(const EnergyBuyPopupWatchVideo::SetupInfo& info) {
    profile::Profile& user = App::User();
    user.SetHardCurrency(user.HardCurrency() + info.HardCurrency);
    Analytics::CurrencyVariation("Hard", info.AnalyticsVariationKind, info.HardCurrency, user.HardCurrency());
    analytics::EconomyVariation reward;
    reward.AddCurrencyVariation("Hard", info.HardCurrency);
    analytics::AdsAnalytics::VideoReward(Analytics::FeatureNames::BuyEnergy(_energy->EnergyType()),
                                         Analytics::TransactionSource::BuyEnergy, reward);
    App::RewardedVideoLimiter().WatchedDiamondGiftOnPvpEnergyPopup();
    DismissPopups();
    // The popup picks its content text from the item and the amount, whatever content key it is given: the one
    // diamond is shown as ten, and "VideoCurrencyContents" with that amount agrees with the count beside it, where the
    // text of a single diamond would not.
    _popupFactory->GetPreloaded<menus::GiftConfirmationPopup>()->Show(user.HardCurrencyData(), "VideoWatched",
                                                                      "VideoCurrencyContent", info.HardCurrency);
}

void EnergyBuyPopupController::OnSubscribeClicked(const EnergyBuyPopupSubscribe::SetupInfo& info) {
    if (info.AnalyticsSubscriptionType != analytics::SubscriptionType::NotSpecified) {
        Analytics::SetLastSubscriptionType(info.AnalyticsSubscriptionType);
    }
    if (info.AnalyticsSubscriptionSource != SubscriptionSource::NotSpecified) {
        Analytics::SetLastSubscriptionSource(info.AnalyticsSubscriptionSource);
    }
    Ref<subscriptions::SubscriptionPopup> popup;
    if (info.SubscriptionType == SubscriptionType::Premium) {
        popup = _popupFactory->GetPreloaded<subscriptions::SubscriptionPopup>();
    } else if (info.SubscriptionType == SubscriptionType::PremiumPlus) {
        popup = _popupFactory->GetPreloaded<subscriptions::MultiplayerSubscriptionPopup>();
    }
    // An energy whose plan is neither has no offer to open.
    if (!popup) return;
    popup->Show();
    // The offer may be a screen of its own, which the refill popup would cover.
    if (!popup->IsShowing()) DismissPopups();
}

}  // namespace karvex::economy
