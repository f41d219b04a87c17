/*
 * Ties the offer client, the presenter and the purchase together for as long as the remote
 * configuration has the feature on. A configuration update leads to Initialize or Finish, which
 * attach and detach the event handlers. An unlocked region asks the client for an offer, whose
 * reply becomes _currentRewardOffer and starts the ceremony; the presenter's buttons then act on
 * that same offer. A saved flag marks a ceremony as pending from the unlock until the player buys,
 * leaves for the arsenal or reaches its end, so that Initialize can play it again after an
 * interruption.
 */
#include "game/economy/performancerewards/performance_reward_controller.h"

#include <utility>

#include "base/guard.h"
#include "framework/core/time/app_date_time.h"
#include "game/app/app.h"
#include "game/economy/performancerewards/performance_reward_offer_purchase.h"
#include "game/economy/performancerewards/ui/ceremonial/performance_reward_buy_confirmation.h"
#include "game/economy/performancerewards/ui/performance_reward_presenter.h"
#include "game/menus/tutorials/tutorial_popups.h"
#include "game/profile/profile.h"
#include "game/remoteconfig/backend_remote_config.h"
#include "game/store/not_enough_currency_info.h"
#include "game/store/store.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::economy {

KARVEX_COMPONENT(PerformanceRewardController);

namespace {

// Read afresh on each call, so a reply that arrives after the feature was turned off sees the new
// setting.
bool IsEnabled() {
    return PerformanceRewardRemoteConfig::Get().IsEnabled;
}

/// The offer that the views show: none when its weapon is owned already.
PerformanceRewardOfferPtr Shown(const PerformanceRewardOfferPtr& offer) {
    return offer && offer->WeaponData && !offer->WeaponData->Owned() ? offer : nullptr;
}

// False only for an offer whose weapon is of tier "1"; a missing offer or weapon counts as true.
bool WantsSticker(const PerformanceRewardOfferPtr& offer) {
    return !offer || !offer->WeaponData || offer->WeaponData->Tier() != "1";
}

/// Saved at once: the region's unlock has been saved as announced, so a ceremony still to be played would otherwise be
/// lost, and its offer perhaps never made, if the game ended before its next save.
void SetPendingCeremonial(bool pending) {
    // The exchange stores the new value and yields the old one, so the game is saved only on a
    // real change: false to true saves, true to true does not.
    if (std::exchange(PerformanceRewardController::SaveInfo().HasPendingCeremonial, pending) == pending) return;
    App::SaveGame();
}

}  // namespace

// Both are defined here because the header only forward-declares PerformanceRewardOfferPurchase,
// and the unique_ptr that holds it needs the complete type to delete it.
PerformanceRewardController::PerformanceRewardController() = default;
PerformanceRewardController::~PerformanceRewardController() = default;

void PerformanceRewardController::Describe(Fields& fields) {
    Component::Describe(fields);
    fields("performanceRewardMetricCardDatas", _playerPerformanceCreator.performanceRewardMetricCardDatas);
}

// Both members must be set before OnStart, which may go straight into Initialize and subscribe to
// them.
void PerformanceRewardController::OnCreate() {
    _offerPurchase = std::make_unique<PerformanceRewardOfferPurchase>();
    _presenter = GetComponent<PerformanceRewardPresenter>();
}

void PerformanceRewardController::OnStart() {
    App::BackendRemoteConfig().ConfigUpdated.Subscribe(this, &PerformanceRewardController::OnChanged);
    // Applies the configuration already in place, without waiting for the next update.
    OnChanged();
}

void PerformanceRewardController::OnDestroy() {
    if (App::IsValid()) App::BackendRemoteConfig().ConfigUpdated.UnsubscribeAll(this);
    Finish();
}

void PerformanceRewardController::OnChanged() {
    if (IsEnabled()) {
        Initialize();
    } else {
        Finish();
    }
}

void PerformanceRewardController::Initialize() {
    // Configuration updates can repeat while the feature stays on; without this check each one
    // would subscribe the handlers again.
    if (_initialized) return;
    _initialized = true;
    _offerPurchase->PurchaseSuccess.Subscribe(this, &PerformanceRewardController::OnOfferPurchaseSuccess);
    _offerPurchase->PurchaseError.Subscribe(this, &PerformanceRewardController::OnOfferPurchaseError);
    _presenter->ShowSpeechBubble.Subscribe(this, &PerformanceRewardController::OnPresenterShowSpeechBubble);
    _presenter->GoToArsenalFromPopup.Subscribe(this,
                                               &PerformanceRewardController::OnPresenterPressGoToArsenalFromPopup);
    _presenter->OfferAcceptedFromPopup.Subscribe(this,
                                                 &PerformanceRewardController::OnPresenterPressBuyWeaponFromPopup);
    _presenter->OfferAcceptedFromSpeechBubble.Subscribe(
        this, &PerformanceRewardController::OnPresenterPressBuyWeaponFromSpeechBubble);
    _presenter->FinishedRewarding.Subscribe(this, &PerformanceRewardController::OnPresenterFinishRewarding);
    _presenter->CeremonialFinish.Subscribe(this, &PerformanceRewardController::OnPresenterCeremonialFinish);
    App::PerformanceRewardOfferMetagameClient().ChangeCurrentOffer.Subscribe(
        this, &PerformanceRewardController::OnOfferMetagameProviderChangeCurrentOffer);
    // The tutorial popups are another component of the menus scene, and a configuration change may reach a
    // controller while they are gone (a test scene, the menus being torn down): reaching into them then would throw.
    // Without them no region is announced, so there is nothing to listen to.
    if (const Ref<menus::TutorialPopups> tutorial = menus::TutorialPopups::Instance()) {
        tutorial->PlayOnBeginTutorialBuyWeapon = Guard(this, &PerformanceRewardController::PlayBuyWeaponTutorial);
        tutorial->RegionUnlockedNotified.Subscribe(this, &PerformanceRewardController::OnRegionUnlocked);
    }
    // Must come before the pending ceremony below, whose presentation is given these figures.
    _playerPerformances = _playerPerformanceCreator.CreatePlayerPerformances();
    if (IsEnabled()) {
        App::PerformanceRewardOfferMetagameClient().UpdateCurrentOffer(
            Guard(this, &PerformanceRewardController::OnOfferMetagameProviderChangeCurrentOffer));
    }
    // The flag is still set when an earlier ceremony was never finished, for instance because the
    // game ended during it.
    if (SaveInfo().HasPendingCeremonial) TryPlayCeremonial();
}

void PerformanceRewardController::Finish() {
    // Also covers a controller that was never enabled, for which there is nothing to detach.
    // Resetting the flag lets a later update initialize again.
    if (!_initialized) return;
    _initialized = false;
    _offerPurchase->PurchaseSuccess.UnsubscribeAll(this);
    _offerPurchase->PurchaseError.UnsubscribeAll(this);
    // The presenter is a separate component that may already be gone when this runs from
    // OnDestroy, whereas _offerPurchase is owned here.
    if (_presenter) {
        _presenter->ShowSpeechBubble.UnsubscribeAll(this);
        _presenter->GoToArsenalFromPopup.UnsubscribeAll(this);
        _presenter->OfferAcceptedFromPopup.UnsubscribeAll(this);
        _presenter->OfferAcceptedFromSpeechBubble.UnsubscribeAll(this);
        _presenter->FinishedRewarding.UnsubscribeAll(this);
        _presenter->CeremonialFinish.UnsubscribeAll(this);
    }
    if (const Ref<menus::TutorialPopups> tutorial = menus::TutorialPopups::Instance()) {
        tutorial->RegionUnlockedNotified.UnsubscribeAll(this);
    }
    if (App::IsValid()) App::PerformanceRewardOfferMetagameClient().ChangeCurrentOffer.UnsubscribeAll(this);
}

// The order matters. The replaced offer is logged while _currentRewardOffer still names it, since
// a successful reply overwrites it. The pending flag is saved before the request, so a game that
// ends before the reply still plays the ceremony later.
void PerformanceRewardController::OnRegionUnlocked(campaign::RegionData&) {
    if (_currentRewardOffer && _currentRewardOffer->IsActive) _analytics.LogReplacingOffer(*_currentRewardOffer);
    SetPendingCeremonial(true);
    App::PerformanceRewardOfferMetagameClient().CreateOffer(
        Guard(this, &PerformanceRewardController::OnOfferMetagameProviderCreateOfferSuccess),
        Guard(this, &PerformanceRewardController::OnOfferMetagameProviderCreateOfferError));
}

// The sticker is decided from the offer itself, not from what Shown lets through. An owned weapon
// of tier "1" therefore gives no offer and no sticker, while an owned one of tier "2" gives no
// offer but a sticker.
void PerformanceRewardController::PresentOffer(const PerformanceRewardOfferPtr& offer) {
    _presenter->SetOffer(Shown(offer), WantsSticker(offer));
}

void PerformanceRewardController::OnOfferMetagameProviderCreateOfferSuccess(const PerformanceRewardOfferPtr& offer) {
    _currentRewardOffer = offer;
    _analytics.LogShowOnPopup(*offer);
    PresentOffer(offer);
    _presenter->StartPresentation(_playerPerformances);
}

// For the two errors named here no ceremony starts and the pending flag stays set, so the next
// Initialize tries again. After other errors the ceremony still plays, with the figures but
// without an offer.
void PerformanceRewardController::OnOfferMetagameProviderCreateOfferError(PerformanceRewardError error) {
    if (error == PerformanceRewardError::OfferAlreadyExists || error == PerformanceRewardError::FeatureNotEnabled) {
        return;
    }
    _presenter->SetOffer(nullptr, true);
    _presenter->StartPresentation(_playerPerformances);
}

// Resumes a pending ceremony. OfferAlreadyExists means that an offer is already there, so that one
// is loaded and presented as if it had just been made. Other errors start nothing and leave the
// flag set.
void PerformanceRewardController::TryPlayCeremonial() {
    App::PerformanceRewardOfferMetagameClient().CreateOffer(
        Guard(this, &PerformanceRewardController::OnOfferMetagameProviderCreateOfferSuccess),
        Guard(this, [this](PerformanceRewardError error) {
            if (error != PerformanceRewardError::OfferAlreadyExists || !IsEnabled()) return;
            App::PerformanceRewardOfferMetagameClient().UpdateCurrentOffer(
                Guard(this, &PerformanceRewardController::OnOfferMetagameProviderCreateOfferSuccess));
        }));
}

void PerformanceRewardController::OnOfferMetagameProviderChangeCurrentOffer(const PerformanceRewardOfferPtr& offer) {
    _currentRewardOffer = offer;
    PresentOffer(offer);
}

// The presenter's events come only while an offer is shown, but a load may have cleared the offer in between; the
// analytics then have no offer to name and log nothing.
void PerformanceRewardController::OnPresenterShowSpeechBubble() {
    if (_currentRewardOffer) _analytics.LogShowOnArsenal(*_currentRewardOffer);
}

void PerformanceRewardController::OnPresenterPressGoToArsenalFromPopup() {
    if (_currentRewardOffer) _analytics.LogRefuseOnPopup(*_currentRewardOffer);
    SetPendingCeremonial(false);
}

void PerformanceRewardController::OnPresenterPressBuyWeaponFromPopup(
    std::function<void()> buyFinished, Ref<PerformanceRewardBuyConfirmation> buyConfirmation) {
    OnPresenterPressBuyWeapon(std::move(buyFinished), std::move(buyConfirmation),
                              PerformanceRewardAnalytics::Source::Popup);
    // Cleared whatever became of the purchase, even when the player lacked the currency: the popup
    // has had its answer, so the ceremony must not play again. The speech bubble's handler leaves
    // the flag alone.
    SetPendingCeremonial(false);
}

void PerformanceRewardController::OnPresenterPressBuyWeaponFromSpeechBubble(
    std::function<void()> buyFinished, Ref<PerformanceRewardBuyConfirmation> buyConfirmation) {
    OnPresenterPressBuyWeapon(std::move(buyFinished), std::move(buyConfirmation),
                              PerformanceRewardAnalytics::Source::Arsenal);
}

void PerformanceRewardController::OnPresenterPressBuyWeapon(std::function<void()> buyFinished,
                                                            Ref<PerformanceRewardBuyConfirmation> buyConfirmation,
                                                            PerformanceRewardAnalytics::Source analyticsSource) {
    // The buttons show only with an offer; one whose weapon the profile lost has nothing left to buy.
    if (!_currentRewardOffer || !_currentRewardOffer->WeaponData) return;
    weapons::WeaponData& weapon = *_currentRewardOffer->WeaponData;
    // Only a lack of currency is dealt with here, by showing the player what is missing. Any other
    // result goes on to CreateNewPurchase.
    if (App::Store().CanBuy(&weapon, store::Currency::Hard, 1) == store::BuyResult::FailedNotEnoughCurrency) {
        App::Store().ShowNotEnoughCurrency(
            {.Currency = store::Currency::Hard, .AmountNeeded = weapon.HardCurrencyCost().value_or(0), .Trigged = ""});
        return;
    }
    _offerPurchase->CreateNewPurchase(_currentRewardOffer, analyticsSource, std::move(buyConfirmation),
                                      std::move(buyFinished));
}

void PerformanceRewardController::OnPresenterFinishRewarding() {
    _offerPurchase->FinishPurchase();
}

void PerformanceRewardController::OnPresenterCeremonialFinish() {
    SetPendingCeremonial(false);
}

void PerformanceRewardController::OnOfferPurchaseSuccess() {
    // The source was handed to the purchase when it was created and is read back from it, as the
    // controller keeps no copy.
    if (_currentRewardOffer) _analytics.LogBuyOffer(*_currentRewardOffer, _offerPurchase->AnalyticsSource());
}

void PerformanceRewardController::OnOfferPurchaseError(store::BuyResult) {}

// Offers the first weapon during the tutorial; a player who already has one selected skips it. A
// newly made offer gets the tutorial presentation, while one that already existed is only set on
// the presenter.
Routine PerformanceRewardController::PlayBuyWeaponTutorial() {
    if (App::User().SelectedWeapon()) co_return;
    // The callbacks below hold copies of this function, because a reply may come after the routine
    // and its locals have ended.
    const auto present = Guard(this, [this](const PerformanceRewardOfferPtr& offer, bool withPresentation) {
        _currentRewardOffer = offer;
        if (!offer || !offer->WeaponData || offer->WeaponData->Owned()) return;
        // The tutorial passes no sticker whatever the weapon's tier, unlike PresentOffer.
        _presenter->SetOffer(offer, false);
        if (withPresentation) _presenter->StartTutorialPresentation();
    });
    App::PerformanceRewardOfferMetagameClient().CreateOffer(
        [present](const PerformanceRewardOfferPtr& offer) { present(offer, true); },
        Guard(this, [present](PerformanceRewardError error) {
            if (error != PerformanceRewardError::OfferAlreadyExists || !IsEnabled()) return;
            App::PerformanceRewardOfferMetagameClient().UpdateCurrentOffer(
                [present](const PerformanceRewardOfferPtr& offer) { present(offer, false); });
        }));
    // Keeps the tutorial step waiting while there is an offer still to be bought. The offer is
    // read again each frame because other handlers may replace or clear it. One with 30 seconds
    // left ends the wait after those 30 seconds, even if it was not bought.
    while (_currentRewardOffer && _currentRewardOffer->WeaponData && !_currentRewardOffer->WeaponData->Owned() &&
           _currentRewardOffer->ExpireTime > App::DateTime().UtcNow()) {
        co_await NextFrame();
    }
}

}  // namespace karvex::economy
