#include "game/offers/piggybank/new_piggy_bank_mini_card.h"

#include <algorithm>

#include "base/fields.h"
#include "base/guard.h"
#include "base/strings.h"
#include "engine/animation/animation_clip.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/render/particle_system.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweener.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/layout/layout_groups.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/localization/localization.h"
#include "framework/localization/numbers.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/text/animated_numbers.h"
#include "framework/ui/text/widget_utils.h"
#include "game/app/app.h"
#include "game/level/controller/level_controller.h"
#include "game/offers/piggybank/new_piggy_bank_interactor.h"
#include "game/offers/piggybank/new_piggy_bank_popup.h"
#include "game/offers/piggybank/piggy_bank_glow.h"
#include "game/offers/piggybank/piggy_skeleton_animation.h"
#include "game/store/multipliers.h"

namespace karvex::offers {
namespace {

/// From this many gems (not as shown) the tooltip is enlarged.
constexpr int BiggerTooltipAmount = 1000;

std::int64_t DisplayValue(int amount) {
    return App::UiHardCurrencyMultiplier().GetDisplayValue(amount);
}

/// The main duration of the first particle effect of the object or its children.
float ParticlesDuration(const Ref<SceneObject>& object) {
    if (!object) return 0;
    const Ref<ParticleSystem> particles = object->GetComponentInChildren<ParticleSystem>(true);
    return particles ? particles->duration : 0;
}

}  // namespace

KARVEX_COMPONENT(NewPiggyBankMiniCard);

void NewPiggyBankMiniCard::Describe(Fields& fields) {
    WindowView::Describe(fields);
    fields.Required("uiContainer", _uiContainer);
    fields("emptyPiggyBgContainer", _emptyPiggyBgContainer);
    fields("halfPiggyBgContainer", _halfPiggyBgContainer);
    fields("fullPiggyBgContainer", _fullPiggyBgContainer);
    fields("tooltipContainer", _tooltipContainer);
    fields("piggyHole", _piggyHole);
    fields.Required("interactionBlocker", _interactionBlocker);
    fields("weakReferencePiggyFillingUp", _weakReferencePiggyFillingUp);
    fields("weakReferencePiggyExplodingRewards", _weakReferencePiggyExplodingRewards);
    fields.Required("piggySkeletonAnimation", _piggySkeletonAnimation);
    fields("weakReferenceIdleAnimationAsset", _weakReferenceIdleAnimationAsset);
    fields("weakReferenceFullAnimationAsset", _weakReferenceFullAnimationAsset);
    fields("weakReferenceReceiveGemsAnimationAsset", _weakReferenceReceiveGemsAnimationAsset);
    fields("weakReferenceGlowAnimationAsset", _weakReferenceGlowAnimationAsset);
    fields("biggerTooltipTween", _biggerTooltipTween);
    fields("weakReferenceGemsParticlesTemplate", _weakReferenceGemsParticlesTemplate);
    fields("glow", _glow);
    fields.Required("labelsGrid", _labelsGrid);
    fields.Required("expiresLabel", _expiresLabel);
    fields("timeLeftLabel", _timeLeftLabel);
    fields.Required("lostGemsLabel", _lostGemsLabel);
    fields("lostGemsTween", _lostGemsTween);
    fields.Required("gemCountLabel", _gemCountLabel);
    fields("miniCardButtons", _miniCardButtons);
    fields("triggerAnimationOnShow", _triggerAnimationOnShow);
    fields("location", _location);
    fields.Method("OnButtonClicked", &NewPiggyBankMiniCard::OnButtonClicked);
    fields.Method("ShowPopup", &NewPiggyBankMiniCard::ShowPopup);
    fields.Method("ShowPopupAfterStackClear", &NewPiggyBankMiniCard::ShowPopupAfterStackClear);
    fields.Method("SetInteractionBlocker", &NewPiggyBankMiniCard::SetInteractionBlocker);
}

NewPiggyBankInteractor& NewPiggyBankMiniCard::Interactor() {
    return App::NewPiggyBankInteractor();
}

bool NewPiggyBankMiniCard::ShouldShowMiniCardUi() const {
    // Asked each frame, which may come as the application closes, with no bank left to read.
    if (!App::IsValid()) return false;
    const NewPiggyBankInteractor& bank = Interactor();
    if (!bank.IsEnabled() || !bank.PastTutorialPhase() || !bank.HasPiggyBank) return false;
    return !level::LevelController::Instance() || bank.ShouldShowOnLevel();
}

bool NewPiggyBankMiniCard::ShouldShowPopupOnShow() {
    const NewPiggyBankInteractor& bank = Interactor();
    return (bank.HasPiggyBank && !bank.HasShownInitialPopup) || (bank.CanBreak() && !bank.HasShownMiddlePopup) ||
           (bank.IsFull() && !bank.HasShownFullPopup) || (bank.IsFull() && bank.IsExpired());
}

// Its life

void NewPiggyBankMiniCard::OnCreate() {
    WindowView::OnCreate();
    // The count in full, grouped as every amount shown, rather than the abbreviated form of large amounts.
    _gemCountLabel->StringFormat("{0}");
    // A list entry whose path finds nothing in the layout reads as empty, and has no clicks to listen to.
    for (const Ref<Button>& button : _miniCardButtons) {
        if (button) button->Clicked.Subscribe(this, &NewPiggyBankMiniCard::OnButtonClicked);
    }
}

void NewPiggyBankMiniCard::OnWillShow() {
    if (!ShouldShowMiniCardUi()) return;
    WindowView::OnWillShow();
}

void NewPiggyBankMiniCard::OnLateEnable() {
    WindowView::OnLateEnable();
    if (!ShouldShowMiniCardUi()) {
        Dismiss(false);
        return;
    }
    Subscribe();
    // A gem routine cut short when the card was last hidden leaves its lost count or its blocker up.
    _lostGemsLabel->GetSceneObject().SetActive(false);
    SetInteractionBlocker(false);
    NewPiggyBankInteractor& bank = Interactor();
    if (_triggerAnimationOnShow) {
        // The win has been paid in by now: its reward is counted in, or was turned away by a bank already full.
        if (!bank.IsFull() || !bank.HasShownFullPopup) {
            UpdateUi(bank.IncreaseAmount());
        } else {
            StopGems();
            UpdateUi(0);
            _currentAnimation = StartRoutine(RejectGems(bank.IncreaseAmount()));
        }
        return;
    }
    UpdateUi(0);
    if (ShouldShowPopupOnShow()) ShowPopup();
}

void NewPiggyBankMiniCard::OnWillDismiss() {
    WindowView::OnWillDismiss();
    Unsubscribe();
}

void NewPiggyBankMiniCard::OnDisable() {
    // The gem routine ends with the card, and the gems it had flying go with it rather than stay on the screen.
    StopGems();
    WindowView::OnDisable();
    Unsubscribe();
}

void NewPiggyBankMiniCard::Subscribe() {
    // Each showing subscribes, and a card shown again while it is up has not passed through its dismissal: it would
    // otherwise hear each event twice.
    Unsubscribe();
    NewPiggyBankInteractor& bank = Interactor();
    bank.StoredAmountChanged.Subscribe(this, &NewPiggyBankMiniCard::OnStoredAmountChanged);
    bank.DepositAlreadyFull.Subscribe(this, &NewPiggyBankMiniCard::OnDepositAlreadyFull);
    bank.BrokePiggyBank.Subscribe(this, [this](int) {
        VisibilityChange();
        Dismiss(false);
    });
    bank.UsedLastChance.Subscribe(this, [this] { Dismiss(false); });
}

void NewPiggyBankMiniCard::Unsubscribe() {
    // Hidden as the application closes, the card has no bank left to leave.
    if (!App::IsValid()) return;
    NewPiggyBankInteractor& bank = Interactor();
    bank.StoredAmountChanged.UnsubscribeAll(this);
    bank.DepositAlreadyFull.UnsubscribeAll(this);
    bank.BrokePiggyBank.UnsubscribeAll(this);
    bank.UsedLastChance.UnsubscribeAll(this);
}

void NewPiggyBankMiniCard::OnUpdate() {
    // A card left up in a frame where its bank stopped qualifying (it dismisses itself at the bank's events) would
    // otherwise keep asking for a popup that dismisses itself at once.
    if (!App::IsValid() || !ShouldShowMiniCardUi()) return;
    UpdateCountdown();
    const NewPiggyBankInteractor& bank = Interactor();
    if (!bank.IsFull() || !bank.IsExpired()) return;
    const Ref<NewPiggyBankPopup> popup = PiggyBankPopup();
    if (popup && !popup->GetSceneObject().ActiveInHierarchy()) ShowPopupAfterStackClear();
}

// What it shows

void NewPiggyBankMiniCard::UpdateUi(int delta) {
    if (!_emptyPiggyBgContainer || !_halfPiggyBgContainer || !_fullPiggyBgContainer || !_expiresLabel ||
        !_timeLeftLabel || !_labelsGrid) {
        return;
    }
    const NewPiggyBankInteractor& bank = Interactor();
    const bool full = bank.IsFull();
    SetPiggyAnimation();
    _fullPiggyBgContainer->SetActive(full);
    _halfPiggyBgContainer->SetActive(!full && bank.CanBreak());
    _emptyPiggyBgContainer->SetActive(!full && !bank.CanBreak());
    _expiresLabel->GetSceneObject().SetActive(full);
    _timeLeftLabel->GetSceneObject().SetActive(full);
    _labelsGrid->Reposition();
    UpdateCountdown();

    if (!_tooltipContainer) return;
    _tooltipContainer->SetActive(bank.CurrentAmount() > 0);
    if (_biggerTooltipTween) {
        if (bank.CurrentAmount() < BiggerTooltipAmount) {
            _biggerTooltipTween->ResetToBeginning();
        } else {
            _biggerTooltipTween->PlayForward();
        }
    }
    if (delta > 0) {
        StopGems();
        _currentAnimation = StartRoutine(ReceiveGems(delta));
    } else {
        _gemCountLabel->SetNonAnimatedValue(DisplayValue(bank.CurrentAmount()));
    }
}

void NewPiggyBankMiniCard::SetPiggyAnimation() {
    const bool full = Interactor().IsFull();
    const core::WeakReferenceObject& clip = full ? _weakReferenceGlowAnimationAsset : _weakReferenceIdleAnimationAsset;
    _piggySkeletonAnimation->SetAnimation(clip.GetAssetReference<AnimationClip>(), true);
    if (_glow) _glow->UpdateGlow(full, full);
}

void NewPiggyBankMiniCard::UpdateCountdown() {
    // A layout without the labels has no countdown to show.
    if (!_timeLeftLabel || !_expiresLabel || !_labelsGrid) return;
    const TimeSpan remaining = Interactor().AmountExpireDate() - core::TrustedClock::UtcNow();
    if (remaining.TotalSeconds() > 0) {
        _timeLeftLabel->SetText(ui::WidgetUtils::FormatTimeSpan(remaining));
    } else {
        _timeLeftLabel->SetText(ToUpper(localization::Localization::Get("PiggyBankLastChance")));
        _expiresLabel->GetSceneObject().SetActive(false);
        _labelsGrid->Reposition();
    }
}

// The gems

void NewPiggyBankMiniCard::StopGems() {
    _currentAnimation.Stop();
    if (_gemsParticles) Destroy(Ref<Object>(std::exchange(_gemsParticles, nullptr)));
}

void NewPiggyBankMiniCard::OnStoredAmountChanged(int oldAmount, int newAmount) {
    UpdateUi(newAmount - oldAmount);
}

void NewPiggyBankMiniCard::OnDepositAlreadyFull(int lostAmount) {
    StopGems();
    UpdateUi(0);
    _currentAnimation = StartRoutine(RejectGems(lostAmount));
}

Routine NewPiggyBankMiniCard::ReceiveGems(int amount) {
    if (ShouldShowPopupOnShow()) SetInteractionBlocker(true);
    // A delta larger than the bank (a reward counted in after a reset) starts the count from nothing, not below it.
    _gemCountLabel->SetNonAnimatedValue(DisplayValue(std::max(0, Interactor().CurrentAmount() - amount)));
    co_await Seconds(1);
    co_await EndOfFrame();

    PlayOnce(_weakReferencePiggyFillingUp);
    if (const Ref<SceneObject> original = _weakReferenceGemsParticlesTemplate.GetAssetReference<SceneObject>();
        original && _piggyHole) {
        // At the hole, unrotated; particles drawn over the interface draw only below a canvas, so the copy goes under
        // the hole rather than at the scene's root.
        _gemsParticles = Instantiate(original, _piggyHole->GetTransform().Position(), Quaternion::Identity,
                                     Ref<Transform>(&_piggyHole->GetTransform()));
    }
    const float particlesDuration = ParticlesDuration(_gemsParticles);
    const Ref<AnimationClip> receive = _weakReferenceReceiveGemsAnimationAsset.GetAssetReference<AnimationClip>();
    const float piggyDuration = PiggySkeletonAnimation::Duration(receive);
    const float particleWaitTime = particlesDuration - piggyDuration;
    co_await Seconds(particleWaitTime);

    _piggySkeletonAnimation->SetAnimation(receive, false);
    const float labelWaitTime = 0.4F * piggyDuration;
    const float labelAnimateTime = 0.8F * (piggyDuration - labelWaitTime);
    co_await Seconds(labelWaitTime);
    _gemCountLabel->SetValue(DisplayValue(Interactor().CurrentAmount()), labelAnimateTime);
    co_await Seconds(particlesDuration - particleWaitTime - labelWaitTime);

    SetPiggyAnimation();
    if (_gemsParticles) Destroy(Ref<Object>(std::exchange(_gemsParticles, nullptr)));
    SetInteractionBlocker(false);
    if (ShouldShowPopupOnShow()) ShowPopupAfterStackClear();
}

Routine NewPiggyBankMiniCard::RejectGems(int amount) {
    const Ref<AnimationClip> full = _weakReferenceFullAnimationAsset.GetAssetReference<AnimationClip>();
    _piggySkeletonAnimation->SetAnimation(full, false);
    const float seconds = PiggySkeletonAnimation::Duration(full);
    // Grouped, as every amount shown.
    _lostGemsLabel->SetText("-" + localization::Number(DisplayValue(amount)));
    _lostGemsLabel->GetSceneObject().SetActive(true);
    if (_lostGemsTween) {
        _lostGemsTween->SetDuration(seconds);
        _lostGemsTween->ResetToBeginning();
        _lostGemsTween->PlayForward();
    }
    PlayOnce(_weakReferencePiggyExplodingRewards);
    if (full) {
        while (_piggySkeletonAnimation->CurrentAnimation() == full && _piggySkeletonAnimation->IsPlaying()) {
            co_await NextFrame();
        }
    } else {
        // A card whose clip did not load still shows the lost gems for the clip's time.
        co_await Seconds(seconds);
    }
    SetPiggyAnimation();
    _lostGemsLabel->GetSceneObject().SetActive(false);
}

void NewPiggyBankMiniCard::PlayOnce(const core::WeakReferenceObject& clip) const {
    // With the options' sound switched off no clip starts, as everywhere in the game.
    if (!App::AudioEnabled()) return;
    if (const Ref<AudioClip> sound = clip.GetAssetReference<AudioClip>()) AudioSource::PlayDetached(sound, 1);
}

// The popup

void NewPiggyBankMiniCard::SetInteractionBlocker(bool isBlocking) {
    _interactionBlocker->SetActive(isBlocking);
}

Ref<NewPiggyBankPopup> NewPiggyBankMiniCard::PiggyBankPopup() {
    // The popup is not in the card's template but placed among the scene's popups, so the card takes the scene's one
    // from its popup factory at first use rather than from a reference set with the card.
    if (!_piggyBankPopup) {
        if (const Ref<ui::PopupFactory> popups = FindObjectOfType<ui::PopupFactory>())
            _piggyBankPopup = popups->GetPreloaded<NewPiggyBankPopup>();
    }
    return _piggyBankPopup;
}

void NewPiggyBankMiniCard::ShowPopup() {
    const Ref<NewPiggyBankPopup> popup = PiggyBankPopup();
    if (!popup) return;
    // One popup template serves the menus' card and the won screen's, so the card says where it is shown from.
    popup->SetLocation(_location);
    popup->Show();
}

void NewPiggyBankMiniCard::ShowPopupAfterStackClear() {
    const Ref<NewPiggyBankPopup> popup = PiggyBankPopup();
    if (!popup) return;
    popup->SetLocation(_location);
    popup->ShowAfterStackClear();
}

void NewPiggyBankMiniCard::OnButtonClicked() {
    ShowPopup();
    Interactor().OnMiniCardClicked(_location);
}

}  // namespace karvex::offers
