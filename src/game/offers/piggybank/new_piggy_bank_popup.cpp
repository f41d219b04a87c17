#include "game/offers/piggybank/new_piggy_bank_popup.h"

#include <cmath>
#include <type_traits>

#include "base/fields.h"
#include "base/guard.h"
#include "base/strings.h"
#include "engine/animation/animation_clip.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/render/light.h"
#include "engine/render/particle_system.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/tween/tweener.h"
#include "engine/widgets/controls/slider.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/core/utils/text_utils.h"
#include "framework/core/utils/wait_utils.h"
#include "framework/localization/localization.h"
#include "framework/localization/numbers.h"
#include "framework/ui/motion/tween_groups.h"
#include "framework/ui/popups/loading_and_error_popup_factory.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/text/widget_utils.h"
#include "framework/ui/windows/window_factory.h"
#include "game/analytics/analytics.h"
#include "game/analytics/ftue_analytics.h"
#include "game/analytics/purchase_analytics.h"
#include "game/app/app.h"
#include "game/home/topbar/top_bar_view.h"
#include "game/menus/popups/dialog_popup.h"
#include "game/menus/popups/loading_popups.h"
#include "game/offers/piggybank/new_piggy_bank_interactor.h"
#include "game/offers/piggybank/new_piggy_bank_store_item_data.h"
#include "game/offers/piggybank/piggy_bank_glow.h"
#include "game/offers/piggybank/piggy_bank_syncer.h"
#include "game/offers/piggybank/piggy_skeleton_animation.h"
#include "game/store/iap/iap.h"
#include "game/store/multipliers.h"
#include "game/store/panel/buy_item.h"
#include "game/store/popups/buy_thanks.h"
#include "game/store/store.h"

namespace karvex::offers {
namespace {

using analytics::FTUEAnalytics;
using localization::Localization;

constexpr double LoadingWatchdogSeconds = 6;
constexpr double ThanksWaitSeconds = 5;
constexpr int MostPlayersOpenPercent = 70;
/// Above this many gems (not as shown) the tooltip is enlarged.
constexpr int BiggerTooltipAmount = 999;

void SetActive(const Ref<SceneObject>& object, bool active) {
    object->SetActive(active);
}

void PlayOrReset(const Ref<Tweener>& tween, bool forward) {
    if (forward) {
        tween->PlayForward();
    } else {
        tween->ResetToBeginning();
    }
}

}  // namespace

KARVEX_COMPONENT(NewPiggyBankPopup);
KARVEX_COMPONENT(NewPiggyBankPopupAnimation);

void NewPiggyBankPopup::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("buyItemIap", _buyItemIap);
    fields("weakReferencePiggyFullIdle", _weakReferencePiggyFullIdle);
    fields("weakReferencePiggyLastChanceIdle", _weakReferencePiggyLastChanceIdle);
    fields("weakReferencePiggyOpening", _weakReferencePiggyOpening);
    fields.Required("popupContainer", _popupContainer);
    fields.Required("regularContentContainer", _regularContentContainer);
    fields.Required("noThanksContentContainer", _noThanksContentContainer);
    fields.Required("fullAnimationContainer", _fullAnimationContainer);
    fields.Required("emptyBackground", _emptyBackground);
    fields.Required("halfBackground", _halfBackground);
    fields.Required("fullBackground", _fullBackground);
    fields.Required("expiresContainer", _expiresContainer);
    fields.Required("openLaterBackground", _openLaterBackground);
    fields.Required("openNowBackground", _openNowBackground);
    fields.Required("divisorContainer", _divisorContainer);
    fields.Required("progressContainer", _progressContainer);
    fields.Required("openAnimationContainer", _openAnimationContainer);
    fields.Required("prizeContainer", _prizeContainer);
    fields.Required("piggySkeletonAnimation", _piggySkeletonAnimation);
    fields.Required("openPiggySkeletonAnimation", _openPiggySkeletonAnimation);
    fields("weakReferenceIdleAnimationAsset", _weakReferenceIdleAnimationAsset);
    fields("weakReferenceFullAnimationAsset", _weakReferenceFullAnimationAsset);
    fields("weakReferenceLastChanceAnimationAsset", _weakReferenceLastChanceAnimationAsset);
    fields("weakReferenceOpenAnimationAsset", _weakReferenceOpenAnimationAsset);
    fields.Required("biggerTooltipTween", _biggerTooltipTween);
    fields.Required("progressBar", _progressBar);
    fields("weakReferenceFullAnimationTemplate", _weakReferenceFullAnimationTemplate);
    fields("openAnimationExplosionDelay", _openAnimationExplosionDelay);
    fields.Required("glow", _glow);
    fields.Required("gemCountLabel", _gemCountLabel);
    fields.Required("gemCountLabelSecondPopup", _gemCountLabelSecondPopup);
    fields.Required("titleLabel", _titleLabel);
    fields.Required("descriptionLabel", _descriptionLabel);
    fields.Required("timeLeftLabel", _timeLeftLabel);
    fields.Required("timeLeftLabelSecondPopup", _timeLeftLabelSecondPopup);
    fields.Required("openNowLabel", _openNowLabel);
    fields.Required("progressLabel", _progressLabel);
    fields.Required("priceLabel", _priceLabel);
    fields.Required("prizeLabel", _prizeLabel);
    fields.Required("tapLabel", _tapLabel);
    fields.Required("openButton", _openButton);
    fields.Required("closeButton", _closeButton);
    fields.Required("loseButton", _loseButton);
    fields.Required("okButton", _okButton);
    fields("location", _location);
    fields.Required("containerAnchorTween", _containerAnchorTween);
    fields("orchestrator", _orchestrator);
    fields.Method("OnOpenPressed", &NewPiggyBankPopup::OnOpenPressed);
    fields.Method("OnClosePressed", &NewPiggyBankPopup::OnClosePressed);
    fields.Method("OnLoseDiamondsPressed", &NewPiggyBankPopup::OnLoseDiamondsPressed);
    fields.Method("OnCloseFullAnimationPressed", &NewPiggyBankPopup::OnCloseFullAnimationPressed);
    fields.Method("OnCloseOpenAnimationPressed", &NewPiggyBankPopup::OnCloseOpenAnimationPressed);
}

NewPiggyBankInteractor& NewPiggyBankPopup::Interactor() {
    return App::NewPiggyBankInteractor();
}

RectTransform& NewPiggyBankPopup::Container() const {
    return *_containerAnchorTween->GetComponent<RectTransform>();
}

Ref<ui::PopupView> NewPiggyBankPopup::LoadingPopup() const {
    return _loadingPopupLazyReference.Value();
}

void NewPiggyBankPopup::OnCreate() {
    PopupView::OnCreate();
    // A popup made outside the menus' popup root (a bare test scene) has no other popups to show.
    _popupFactory = GetComponentInParent<ui::PopupFactory>();
    _windowFactory = FindObjectOfType<ui::WindowFactory>();
    if (_popupFactory) {
        const auto preloaded = [this]<class T>(std::type_identity<T>) {
            return ui::LazyViewReference<T>(Guard(this, [this] { return _popupFactory->GetPreloaded<T>(); }));
        };
        _buyThanks = preloaded(std::type_identity<store::BuyThanks>());
        _dialogPopup = preloaded(std::type_identity<menus::DialogPopup>());
        _oldLoadingPopup = _popupFactory->GetLazy<menus::LoadingPopup>();
        _revampedLoadingPopupLazyView = _popupFactory->GetLazy<ui::LoadingPopupRevamped>();
    }
    _loadingPopupLazyReference = ui::LazyViewReference<ui::PopupView>(Guard(this, [this]() -> Ref<ui::PopupView> {
        if (ui::LoadingAndErrorPopupFactory::IsPopupRevampedEnabled()) return _revampedLoadingPopupLazyView.Value();
        return _oldLoadingPopup.Value();
    }));
}

bool NewPiggyBankPopup::ShouldShowPopup() {
    const NewPiggyBankInteractor& bank = Interactor();
    return bank.IsEnabled() && bank.PastTutorialPhase() && bank.HasPiggyBank;
}

void NewPiggyBankPopup::ShowPopupAndOpenAnimation(int amount) {
    _openingAnimationAmount = amount;
    _shouldOnlyShowOpeningAnimation = true;
    Show();
}

void NewPiggyBankPopup::ShowFromHomeScreenCard() {
    TriggerOfferImpression("HomeBanner");
    Show();
}

// Showing

void NewPiggyBankPopup::OnLateEnable() {
    PopupView::OnLateEnable();
    if (_shouldOnlyShowOpeningAnimation) {
        StartOpenAnimation(_openingAnimationAmount);
        _shouldOnlyShowOpeningAnimation = false;
        return;
    }
    if (!ShouldShowPopup()) {
        Dismiss(false);
        return;
    }
    NewPiggyBankInteractor& bank = Interactor();
    bank.BrokePiggyBank.Subscribe(this, &NewPiggyBankPopup::OnBroke);
    bank.StoredAmountChanged.Subscribe(this, [this](int, int) { OnChanged(); });
    bank.AmountExpirationChanged.Subscribe(this, [this](DateTime) { OnChanged(); });
    // The popup is kept between showings: one closed during its opening or its full animation comes back on its
    // regular screen.
    _openAnimationContainer->SetActive(false);
    SetActive(_fullAnimationContainer, false);
    _popupContainer->SetActive(true);
    if (bank.ShouldShowFullAnimation() && bank.IsFull() && !bank.HasShownFullPopup) {
        ShowFullAnimation();
    } else {
        PlaySounds();
        SetupPopup();
    }
    bank.OnShowPopup(_location);
}

void NewPiggyBankPopup::OnDisable() {
    PopupView::OnDisable();
    // A popup closed while its sync is awaited takes its loading popup with it; the late answer then buys nothing.
    EndAttempt();
    StopWaitingForThanks();
    // Disabled as the application closes, the popup has no bank left to leave.
    if (!App::IsValid()) return;
    NewPiggyBankInteractor& bank = Interactor();
    bank.BrokePiggyBank.UnsubscribeAll(this);
    bank.StoredAmountChanged.UnsubscribeAll(this);
    bank.AmountExpirationChanged.UnsubscribeAll(this);
}

void NewPiggyBankPopup::OnUpdate() {
    // The menus' last frame may run while App shuts down, with no bank left to read.
    if (!App::IsValid()) return;
    NewPiggyBankInteractor& bank = Interactor();
    if (bank.IsLastChance() && !_lastUpdateWasLastChance) UpdateUi(false);
    const TimeSpan remaining = bank.AmountExpireDate() - core::TrustedClock::UtcNow();
    const bool counting = bank.IsFull() && remaining.TotalSeconds() > 0;
    const std::string left = counting ? ui::WidgetUtils::FormatTimeSpan(remaining) : std::string();
    _timeLeftLabel->SetText(left);
    _timeLeftLabelSecondPopup->SetText(left);
    _expiresContainer->SetActive(counting);
}

void NewPiggyBankPopup::ShowFullAnimation() {
    if (_fullAnimation) Destroy(Ref<Object>(_fullAnimation));
    // The template is a weak reference to content: one that cannot be loaded leaves the screen bare, to be tapped away.
    if (const Ref<SceneObject> original = _weakReferenceFullAnimationTemplate.GetAssetReference<SceneObject>()) {
        _fullAnimation = Instantiate(original, _fullAnimationContainer->GetTransform());
    }
    _fullAnimationContainer->SetActive(true);
    _popupContainer->SetActive(false);
    if (FTUEAnalytics::IsFirstTime(FTUEAnalytics::SaveTag::FirstPiggyBankFull)) {
        analytics::Analytics::FTUE().AdditionalStepEvent(FTUEAnalytics::AdditionalStep::FirstPiggyBankFull, "");
    }
}

void NewPiggyBankPopup::OnCloseFullAnimationPressed() {
    SetActive(_fullAnimationContainer, false);
    _popupContainer->SetActive(true);
    SetupPopup();
}

void NewPiggyBankPopup::PlaySounds() {
    const NewPiggyBankInteractor& bank = Interactor();
    if (bank.IsFull() && bank.IsExpired()) {
        PlayOnce(_weakReferencePiggyLastChanceIdle);
    } else if (bank.IsFull()) {
        PlayOnce(_weakReferencePiggyFullIdle);
    }
}

void NewPiggyBankPopup::PlayOnce(const core::WeakReferenceObject& clip) {
    // The popup's template has no audio source of its own: its clips play on a detached one, which goes when the
    // clip ends. With the options' sound switched off no clip starts, as everywhere in the game.
    if (!App::AudioEnabled()) return;
    if (const Ref<AudioClip> sound = clip.GetAssetReference<AudioClip>()) AudioSource::PlayDetached(sound, 1);
}

void NewPiggyBankPopup::SetupPopup() {
    NewPiggyBankStoreItemData* data = Interactor().CurrentStoreData();
    _buyItemIap->Set(data);
    _priceLabel->SetText(_buyItemIap->PriceText());
    if (data && data->IapId()) {
        analytics::PurchaseAnalytics::IapImpression(data->IapId(), data, 1, _location);
        if (!_impressionData)
            TriggerOfferImpression(std::string(analytics::OfferImpressionBuilder::ScreenShowTriggerName));
    }
    UpdateUi(false);
    if (FTUEAnalytics::IsFirstTime(FTUEAnalytics::SaveTag::FirstPiggyBankPopup)) {
        analytics::Analytics::FTUE().AdvancedTutorialStepEvent(
            FTUEAnalytics::AdvancedTutorialStep::FirstPiggyBankPopup);
    }
}

void NewPiggyBankPopup::TriggerOfferImpression(const std::string& trigger) {
    const NewPiggyBankStoreItemData* data = Interactor().CurrentStoreData();
    const store::IapId* iap = data ? data->IapId() : nullptr;
    const std::string productId = iap ? iap->DefaultId() : std::string();
    _impressionData = analytics::OfferImpressionBuilder::Create()
                          .SetLocation(App::CurrentScreenName())
                          .SetRevenueType(analytics::RevenueType::Iap)
                          .SetPriceLocal(analytics::OfferImpressionData::ExtractNumberFromLocalPrice(productId))
                          .SetCurrencyCodeLocal(analytics::OfferImpressionData::ExtractCurrencyFromLocal(productId))
                          .SetProductId(productId)
                          .SetOfferPositionAsTheOnlyOneInScreen()
                          .SetImpressionKind(analytics::ImpressionKind::Popup)
                          .SetSource(analytics::OfferImpressionData::ImpressionSource::PiggyBank)
                          .SetOfferName("Piggy Bank")
                          .SetOfferId("")
                          .SetSaleMultiplier(0.0)
                          .SetPriceDiscount(0.0)
                          .SetTrigger(trigger)
                          .SetPrice(iap ? iap->ExpectedPriceTier() : 0)
                          .Build();
    _impressionData->TriggerEvent();
}

void NewPiggyBankPopup::OnChanged() {
    UpdateUi(false);
}

void NewPiggyBankPopup::UpdateUi(bool showSecondPopup) {
    NewPiggyBankInteractor& bank = Interactor();
    // The tween moves the container's own rectangle: reset to its start it has put the rectangle back, and there is
    // no second widget whose anchors would have to be applied again after it (the engine has one toolkit).
    PlayOrReset(_containerAnchorTween, showSecondPopup);
    _noThanksContentContainer->SetActive(showSecondPopup);
    _regularContentContainer->SetActive(!showSecondPopup);
    _lastUpdateWasLastChance = bank.IsLastChance();
    const bool full = bank.IsFull();
    const bool canBreak = bank.CanBreak();
    SetActive(_emptyBackground, !canBreak);
    SetActive(_halfBackground, canBreak && !full);
    SetActive(_fullBackground, full);

    std::string title;
    std::string description;
    if (!canBreak) {
        title = Localization::Get(bank.HasShownInitialPopup ? "PiggyBankYourPiggyTitle" : "PiggyBankNewPiggyTitle");
        description = Localization::Get("PiggyBankCollectDescription");
    } else if (!full) {
        title = Localization::Get("PiggyBankYourPiggyTitle");
        description = Localization::Get("PiggyBankCanOpenDescription");
    } else if (!bank.IsExpired()) {
        title = Localization::Get("PiggyBankFullTitle");
        description = Localization::Get("PiggyBankFullDescription");
    } else {
        title = ToUpper(Localization::Get("PiggyBankLastChance"));
        description = Localization::Get("PiggyBankLastChanceDescription");
    }
    _titleLabel->SetText(title);
    _descriptionLabel->SetText(description);
    _okButton->SetActive(!canBreak);
    _openButton->SetActive(canBreak);
    _closeButton->SetActive(canBreak && !_lastUpdateWasLastChance);
    _loseButton->SetActive(_lastUpdateWasLastChance);

    // Grouped rather than plain, as every amount of four digits or more that the game shows: a screen with one left
    // ungrouped fails the driver's text check.
    const std::string gems =
        localization::Number(App::UiHardCurrencyMultiplier().GetDisplayValue(bank.CurrentAmount()));
    _gemCountLabel->SetText(gems);
    _gemCountLabelSecondPopup->SetText(gems);
    PlayOrReset(_biggerTooltipTween, bank.CurrentAmount() > BiggerTooltipAmount);
    SetPiggyAnimation();

    const NewPiggyBankConfig& config = NewPiggyBankConfig::Get();
    SetActive(_openLaterBackground, canBreak && !full && config.ShouldShowProgressBar);
    SetActive(_openNowBackground, full);
    if (config.ShowPiggyBankCount) {
        const int left = bank.TotalTimesCanBeBroken() - bank.TimesBroken;
        _openNowLabel->SetText(left < 2 ? Localization::Get("PiggyBankOneLeft")
                                        : Localization::Format("PiggyBankLeftCount", left));
    } else {
        _openNowLabel->SetText(Localization::Format("PiggyBankMostPlayersOpen", MostPlayersOpenPercent));
    }

    const bool progress = config.ShouldShowProgressBar && canBreak;
    SetActive(_divisorContainer, !progress);
    SetActive(_progressContainer, progress);
    const float ratio = bank.FillRatio();
    _progressBar->SetValue(ratio);
    // Halves to even; the percent sign as the language writes it ("62 %" in French), as every percentage shown.
    _progressLabel->SetText(ui::ToPercent(static_cast<int>(std::nearbyint(ratio * 100))));
}

void NewPiggyBankPopup::SetPiggyAnimation() {
    const NewPiggyBankInteractor& bank = Interactor();
    const bool full = bank.IsFull();
    const core::WeakReferenceObject& clip = !full              ? _weakReferenceIdleAnimationAsset
                                            : bank.IsExpired() ? _weakReferenceLastChanceAnimationAsset
                                                               : _weakReferenceFullAnimationAsset;
    _piggySkeletonAnimation->SetAnimation(clip.GetAssetReference<AnimationClip>(), true);
    _glow->UpdateGlow(full, full);
}

// Buying

void NewPiggyBankPopup::OnOpenPressed() {
    NewPiggyBankInteractor& bank = Interactor();
    NewPiggyBankStoreItemData* data = bank.CurrentStoreData();
    // One purchase at a time: a press while the last one's answer is awaited would hand over a second.
    if (!data || _isWaiting) return;
    if (_impressionData) analytics::SaveOfferImpressionOnGlobalCache::DoSaveOnGlobalCache(*_impressionData);
    const int attempt = ++_attempt;
    _isWaiting = true;
    menus::ShowWaitingPopup(LoadingPopup());
    StartRoutine(DismissLoadPopup(attempt));
    bank.OnOpenPressed("NewPiggyBankPopup");
    bank.PiggyBankSyncer().Sync(Guard(this, [this, attempt](bool success) {
        // An answer after the watchdog has told the player that it failed, or after the popup closed, buys nothing.
        if (attempt != _attempt || !_isWaiting) return;
        EndAttempt();
        // A button left without its store item (none configured for the tier) has nothing to buy either.
        if (!success || !_buyItemIap->Buyable()) {
            ShowNoConnection();
            return;
        }
        _buyItemIap->Buy(store::PurchaseProcessor::PiggyBank);
    }));
}

Routine NewPiggyBankPopup::DismissLoadPopup(int attempt) {
    co_await core::KarvexUtils::WaitForSecondsNoTimeScale(LoadingWatchdogSeconds);
    // Only the loading popup of this press: once the answer has come, a loading popup up six seconds later is another
    // one's (the purchase's), and closing it with a connection error would cut into a purchase that is going well.
    if (attempt != _attempt || !_isWaiting) co_return;
    EndAttempt();
    ShowNoConnection();
}

void NewPiggyBankPopup::EndAttempt() {
    if (!std::exchange(_isWaiting, false)) return;
    ++_attempt;
    menus::DismissWaitingPopup(LoadingPopup());
}

void NewPiggyBankPopup::ShowNoConnection() {
    const Ref<menus::DialogPopup> dialog = _dialogPopup.Value();
    if (!dialog) return;
    dialog->SetInfo("ErrorConnectionTitle", "ErrorMaintenanceContent");
    dialog->Show();
}

void NewPiggyBankPopup::OnClosePressed() {
    NewPiggyBankInteractor& bank = Interactor();
    if (bank.IsFull() && bank.ShouldShowSecondPopup) {
        UpdateUi(true);
        bank.ShouldShowSecondPopup = false;
        return;
    }
    if (!CanDismiss()) return;
    // A layout without the closing animation of a full bank closes it at once, as any other.
    if (bank.IsFull() && _orchestrator) {
        _orchestrator->OnTweensEnded.UnsubscribeAll(this);
        _orchestrator->OnTweensEnded.Subscribe(this, [this](bool) {
            _orchestrator->OnTweensEnded.UnsubscribeAll(this);
            Dismiss();
            _orchestrator->ResetTweens();
        });
        _orchestrator->PlayTweens(true);
    } else {
        Dismiss();
    }
    bank.OnPopupClose(_location);
}

void NewPiggyBankPopup::OnLoseDiamondsPressed() {
    if (!CanDismiss()) return;
    NewPiggyBankInteractor& bank = Interactor();
    bank.OnPopupClose(_location);
    Dismiss();
    bank.UseLastChance();
}

// Opening

void NewPiggyBankPopup::OnBroke(int amount) {
    _lastAmountRewarded = amount;
    StartOpenAnimation(amount);
    if (_impressionData) analytics::SaveOfferImpressionOnGlobalCache::DoSaveOnGlobalCache(*_impressionData);
}

void NewPiggyBankPopup::StartOpenAnimation(int amount) {
    // The gems of this opening are those the top bar counts in at its end, whichever way it was started.
    _lastAmountRewarded = amount;
    // A second break notification while one opening runs starts it over for the new amount, rather than running two
    // sequences over one screen.
    _opening.Stop();
    _opening = StartRoutine(ShowOpenAnimation(amount));
}

Routine NewPiggyBankPopup::ShowOpenAnimation(int amount) {
    _openAnimationContainer->SetActive(true);
    _popupContainer->SetActive(false);
    // A popup dismissed during its full-bank animation keeps that screen on; an opening shown next covers it alone.
    SetActive(_fullAnimationContainer, false);
    // The amount grouped, as the gem count above.
    _prizeLabel->SetText("+" + localization::Number(App::UiHardCurrencyMultiplier().GetDisplayValue(amount)) + " " +
                         ToUpper(Localization::Get("HardCurrencyName")));
    _tapLabel->SetText(core::KarvexUtils::CapitalizeFirst(Localization::Get("NewCityTap")));
    _prizeContainer->SetActive(false);
    _openPiggySkeletonAnimation->GetSceneObject().SetActive(true);

    // The thank-you popup of the purchase comes first, when there is one.
    StopWaitingForThanks();
    _thanks = _buyThanks.Value();
    _thanksShowed = false;
    if (_thanks) _thanks->WillShow.Subscribe(this, [this](ui::WindowView&) { _thanksShowed = true; });
    const double until = Time::RealtimeSinceStartupAsDouble() + ThanksWaitSeconds;
    while (!_thanksShowed && Time::RealtimeSinceStartupAsDouble() < until) co_await NextFrame();
    const Ref<store::BuyThanks> thanks = _thanks;
    StopWaitingForThanks();
    if (_thanksShowed && thanks) {
        // Its whole dismissal, closing animation included: the burst starts once the thanks are gone.
        _thanksDismissed = false;
        thanks->Dismissed.Subscribe(this, [this](ui::WindowView&) { _thanksDismissed = true; });
        _thanksWaitingDismissal = thanks;
        // One switched off already has finished leaving, and raised its report before this listened.
        while (!_thanksDismissed && thanks && thanks->GetSceneObject().ActiveInHierarchy()) co_await NextFrame();
        StopWaitingForThanks();
    }

    _openPiggySkeletonAnimation->SetAnimation(_weakReferenceOpenAnimationAsset.GetAssetReference<AnimationClip>(),
                                              false);
    PlayOnce(_weakReferencePiggyOpening);
    co_await Seconds(_openAnimationExplosionDelay);
    _prizeContainer->SetActive(true);
    co_await Seconds(1);
    _openPiggySkeletonAnimation->GetSceneObject().SetActive(false);
    if (FTUEAnalytics::IsFirstTime(FTUEAnalytics::SaveTag::FirstPiggyBankBuy)) {
        analytics::Analytics::FTUE().AdditionalStepEvent(FTUEAnalytics::AdditionalStep::FirstPiggyBankBuy, "");
    }
}

void NewPiggyBankPopup::StopWaitingForThanks() {
    if (const Ref<store::BuyThanks> thanks = std::exchange(_thanks, nullptr)) thanks->WillShow.UnsubscribeAll(this);
    if (const Ref<store::BuyThanks> thanks = std::exchange(_thanksWaitingDismissal, nullptr))
        thanks->Dismissed.UnsubscribeAll(this);
}

void NewPiggyBankPopup::OnCloseOpenAnimationPressed() {
    // A tap before the sequence's end ends it: the popup is gone, as an object switched off stops its routines.
    _opening.Stop();
    StopWaitingForThanks();
    Dismiss();
    _openAnimationContainer->SetActive(false);
    _popupContainer->SetActive(true);
    // The gems of this opening, not those of an earlier one. A scene without a window factory (a bare popup root)
    // has no top bar to count them in.
    if (const Ref<home::TopBarView> topBar = _windowFactory ? _windowFactory->Get<home::TopBarView>() : nullptr) {
        topBar->PlayCurrenciesAnimations(_lastAmountRewarded, 0, 0, nullptr, 0);
    }
}

// The animated screens' companion

void NewPiggyBankPopupAnimation::Describe(Fields& fields) {
    fields("effectLayer", _effectLayer);
    fields("delayToExplosionSound", _delayToExplosionSound);
    fields("delayToPiggyJumping", _delayToPiggyJumping);
    fields("piggyJumpingRepeatRate", _piggyJumpingRepeatRate);
    fields("fireworkAudioClip", _fireworkAudioClip);
    fields("fireworkExplosion", _fireworkExplosion);
    fields.Required("piggyJumpingClips", _piggyJumpingClips);
    fields("backgroundMusic", _backgroundMusic);
    fields.Required("fireworkParticles", _fireworkParticles);
    fields.Required("audioSource", _audioSource);
    fields.Required("light", _light);
}

void NewPiggyBankPopupAnimation::OnCreate() {
    _fireworkParticleCont.assign(_fireworkParticles.size(), 0);
}

void NewPiggyBankPopupAnimation::OnEnable() {
    // The music is an optional field: a layout without it plays the rest silently.
    if (App::AudioEnabled() && _backgroundMusic) {
        _audioSource->SetClip(_backgroundMusic);
        _audioSource->Play();
    }
    _jumping = StartRoutine(JumpEvery());
    for (const Ref<Light>& light : FindObjectsOfType<Light>()) {
        if (light->type == LightType::Directional) {
            light->cullingMask = light->cullingMask & ~_effectLayer.value;
        }
    }
    _light->cullingMask = _effectLayer;
}

void NewPiggyBankPopupAnimation::OnDisable() {
    if (_jumping) StopRoutine(_jumping);
}

Routine NewPiggyBankPopupAnimation::JumpEvery() {
    co_await Seconds(_delayToPiggyJumping);
    while (true) {
        PlayPiggyJumping();
        co_await Seconds(_piggyJumpingRepeatRate);
    }
}

void NewPiggyBankPopupAnimation::OnUpdate() {
    // The counts are made at creation for the fireworks the component had then; one added later is not watched.
    for (std::size_t i = 0; i < _fireworkParticles.size() && i < _fireworkParticleCont.size(); ++i) {
        const Ref<ParticleSystem>& firework = _fireworkParticles[i];
        const int count = firework->ParticleCount();
        if (count > _fireworkParticleCont[i]) StartRoutine(BirthAfter());
        _fireworkParticleCont[i] = count;
    }
}

Routine NewPiggyBankPopupAnimation::BirthAfter() {
    co_await Seconds(_delayToExplosionSound);
    OnBirth();
}

void NewPiggyBankPopupAnimation::OnBirth() {
    PlayOnce(_fireworkAudioClip);
    PlayOnce(_fireworkExplosion);
}

void NewPiggyBankPopupAnimation::PlayPiggyJumping() {
    ++_piggyJumpingCounter;
    // A layout may give an empty list of jumps, which the turn would divide by: the piggy then jumps silently.
    if (_piggyJumpingClips.empty()) return;
    PlayOnce(_piggyJumpingClips[static_cast<std::size_t>(_piggyJumpingCounter) % _piggyJumpingClips.size()]);
}

void NewPiggyBankPopupAnimation::PlayOnce(const Ref<AudioClip>& clip) {
    // Like the music, the effects stay silent with the options' sound switched off.
    if (!clip || !App::AudioEnabled()) return;
    _audioSource->PlayOneShot(clip);
}

}  // namespace karvex::offers
