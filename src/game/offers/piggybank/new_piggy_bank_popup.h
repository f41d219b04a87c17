#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/scene/layers.h"
#include "framework/core/assets/weak_reference.h"
#include "framework/ui/popups/popup_view.h"
#include "framework/ui/windows/lazy_view.h"
#include "game/analytics/offer_impression.h"

namespace karvex {
class AnimationClip;
class AudioClip;
class AudioSource;
class Label;
class Light;
class ParticleSystem;
class ProgressBar;
class Tweener;
}  // namespace karvex

namespace karvex::ui {
class LoadingPopupRevamped;
class PopupFactory;
class TweenOrchestrator;
class WindowFactory;
}  // namespace karvex::ui

namespace karvex::menus {
class DialogPopup;
class LoadingPopup;
}  // namespace karvex::menus

namespace karvex::store {
class BuyItemIap;
class BuyThanks;
}  // namespace karvex::store

namespace karvex::offers {

class NewPiggyBankInteractor;
class PiggyBankGlow;
class PiggySkeletonAnimation;

/// The piggy bank: the gems held, how far the bank is from opening, its time left when full, and its price; the
/// full-bank animation the first time it shows full; then, once bought, the opening, which ends with the top bar
/// counting the gems in.
///
/// Its money-purchase button is bound to the bank's store item, shows its price and buys it. The left side's table is a
/// layout group, which lays itself out again whenever a child changes, so an update has no layout to ask for. The
/// thank-you, dialog and classic loading popups, and the window factory with the top bar, live outside the popup's
/// template, which can refer to nothing beyond itself: the popup takes them from the factories above it when it is
/// created, as lazy references that make nothing before their first use.
///
/// The menus scene's instance is the popup factory's `GetPreloaded<NewPiggyBankPopup>()` (a piggy-bank getter of its
/// own there would tie the factory's framework to the game's types).
class NewPiggyBankPopup : public ui::PopupView {
public:
    using PopupView::Show;

    void Describe(Fields& fields) override;

    /// After a purchase elsewhere: only the opening.
    void ShowPopupAndOpenAnimation(int amount);
    void ShowFromHomeScreenCard();
    void SetLocation(std::string location) { _location = std::move(location); }
    /// The bank may be shown: the feature is on, past its tutorial, and a bank is held.
    static bool ShouldShowPopup();
    static NewPiggyBankInteractor& Interactor();
    /// The rectangle that `containerAnchorTween` moves: the popup's container.
    RectTransform& Container() const;
    /// The loading popup of a purchase's wait: the revamped one when the server's popup revamp asks for it at its
    /// first use, else the classic one.
    Ref<ui::PopupView> LoadingPopup() const;

    void OnOpenPressed();
    void OnClosePressed();
    void OnLoseDiamondsPressed();
    void OnCloseFullAnimationPressed();
    void OnCloseOpenAnimationPressed();

    /// The impression of the popup as it is now, logged.
    void TriggerOfferImpression(const std::string& trigger);

protected:
    void OnCreate() override;
    void OnLateEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    void ShowFullAnimation();
    void PlaySounds();
    void SetupPopup();
    void UpdateUi(bool showSecondPopup);
    void SetPiggyAnimation();
    Routine ShowOpenAnimation(int amount);
    void StartOpenAnimation(int amount);
    void OnBroke(int amount);
    void OnChanged();
    void ShowNoConnection();
    Routine DismissLoadPopup(int attempt);
    void EndAttempt();
    void PlayOnce(const core::WeakReferenceObject& clip);
    void StopWaitingForThanks();

    Ref<store::BuyItemIap> _buyItemIap;
    core::WeakReferenceObject _weakReferencePiggyFullIdle;
    core::WeakReferenceObject _weakReferencePiggyLastChanceIdle;
    core::WeakReferenceObject _weakReferencePiggyOpening;
    Ref<SceneObject> _popupContainer;
    Ref<SceneObject> _regularContentContainer;
    Ref<SceneObject> _noThanksContentContainer;
    Ref<SceneObject> _fullAnimationContainer;
    Ref<SceneObject> _emptyBackground;
    Ref<SceneObject> _halfBackground;
    Ref<SceneObject> _fullBackground;
    Ref<SceneObject> _expiresContainer;
    Ref<SceneObject> _openLaterBackground;
    Ref<SceneObject> _openNowBackground;
    Ref<SceneObject> _divisorContainer;
    Ref<SceneObject> _progressContainer;
    Ref<SceneObject> _openAnimationContainer;
    Ref<SceneObject> _prizeContainer;
    Ref<PiggySkeletonAnimation> _piggySkeletonAnimation;
    Ref<PiggySkeletonAnimation> _openPiggySkeletonAnimation;
    core::WeakReferenceObject _weakReferenceIdleAnimationAsset;
    core::WeakReferenceObject _weakReferenceFullAnimationAsset;
    core::WeakReferenceObject _weakReferenceLastChanceAnimationAsset;
    core::WeakReferenceObject _weakReferenceOpenAnimationAsset;
    /// Enlarges the gems' tooltip for four digits and more. The tooltip's rectangle is as large as its content, which
    /// moving its four sides would fix, so it is enlarged by a scale tween rather than by one of its anchors.
    Ref<Tweener> _biggerTooltipTween;
    Ref<ProgressBar> _progressBar;
    core::WeakReferenceObject _weakReferenceFullAnimationTemplate;
    float _openAnimationExplosionDelay = 0.6F;
    Ref<PiggyBankGlow> _glow;
    Ref<Label> _gemCountLabel;
    Ref<Label> _gemCountLabelSecondPopup;
    Ref<Label> _titleLabel;
    Ref<Label> _descriptionLabel;
    Ref<Label> _timeLeftLabel;
    Ref<Label> _timeLeftLabelSecondPopup;
    Ref<Label> _openNowLabel;
    Ref<Label> _progressLabel;
    Ref<Label> _priceLabel;
    Ref<Label> _prizeLabel;
    Ref<Label> _tapLabel;
    Ref<SceneObject> _openButton;
    Ref<SceneObject> _closeButton;
    Ref<SceneObject> _loseButton;
    Ref<SceneObject> _okButton;
    std::string _location = "Menus";
    /// Moves the popup's container aside for the second content. The container is as high as its content, which
    /// moving its four sides would fix, so it slides by a position tween on its own rectangle rather than by its
    /// anchors.
    Ref<Tweener> _containerAnchorTween;
    /// The closing of a full bank.
    Ref<ui::TweenOrchestrator> _orchestrator;
    Ref<ui::WindowFactory> _windowFactory;
    ui::LazyViewReference<store::BuyThanks> _buyThanks;
    ui::LazyViewReference<menus::DialogPopup> _dialogPopup;
    ui::LazyViewReference<menus::LoadingPopup> _oldLoadingPopup;
    Ref<ui::PopupFactory> _popupFactory;

    bool _shouldOnlyShowOpeningAnimation = false;
    int _openingAnimationAmount = 0;
    bool _lastUpdateWasLastChance = false;
    Ref<SceneObject> _fullAnimation;
    /// The gems of the opening on display.
    int _lastAmountRewarded = 0;
    std::optional<analytics::OfferImpressionData> _impressionData;
    ui::LazyViewReference<ui::LoadingPopupRevamped> _revampedLoadingPopupLazyView;
    ui::LazyViewReference<ui::PopupView> _loadingPopupLazyReference;
    /// Counts the presses of Open: an answer or a watchdog of an earlier one finds another number and does nothing.
    int _attempt = 0;
    bool _isWaiting = false;
    RoutineHandle _opening;
    /// The thanks whose showing the opening waits for; a scene without the popups waits for no thanks.
    Ref<store::BuyThanks> _thanks;
    bool _thanksShowed = false;
    /// The thank-you popup whose dismissal the opening waits for.
    Ref<store::BuyThanks> _thanksWaitingDismissal;
    bool _thanksDismissed = false;
};

/// Goes with the piggy bank's animated screens: their music, the piggy's jumps, the fireworks' bangs, and a light that
/// falls only on the effects.
class NewPiggyBankPopupAnimation : public Component {
public:
    void Describe(Fields& fields) override;

    void PlayPiggyJumping();
    void OnBirth();
    /// How many jumps have played, which the tests read to follow the sounds' turn.
    int PiggyJumpingCounter() const { return _piggyJumpingCounter; }

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    Routine JumpEvery();
    Routine BirthAfter();
    void PlayOnce(const Ref<AudioClip>& clip);

    LayerMask _effectLayer;
    float _delayToExplosionSound = 0.2F;
    float _delayToPiggyJumping = 0.5F;
    float _piggyJumpingRepeatRate = 1;
    Ref<AudioClip> _fireworkAudioClip;
    Ref<AudioClip> _fireworkExplosion;
    std::vector<Ref<AudioClip>> _piggyJumpingClips;
    Ref<AudioClip> _backgroundMusic;
    std::vector<Ref<ParticleSystem>> _fireworkParticles;
    Ref<AudioSource> _audioSource;
    Ref<Light> _light;
    std::vector<int> _fireworkParticleCont;
    int _piggyJumpingCounter = 0;
    RoutineHandle _jumping;
};

}  // namespace karvex::offers
