#pragma once

#include <vector>

#include "framework/core/assets/weak_reference.h"
#include "framework/ui/windows/window_view.h"
#include "game/menus/screens/container_mini_card_view.h"

namespace karvex::ui {
class AnimatedNumericalText;
}

namespace karvex {
class AnimationClip;
class Button;
class Label;
class LayoutGroup;
class RectTransform;
class Tweener;
}  // namespace karvex

namespace karvex::offers {

class NewPiggyBankInteractor;
class NewPiggyBankPopup;
class PiggyBankGlow;
class PiggySkeletonAnimation;

/// The piggy bank's small side card: the gems it holds, its stage and, once full, its time left. On the won screen
/// gems fly into the piggy and its count goes up, or a full piggy throws them back; a tap opens the popup, which also
/// opens by itself when the bank reaches a new stage. Its labels' grid is a layout group, which lays itself out again
/// whenever a label is shown or hidden.
class NewPiggyBankMiniCard : public menus::ContainerMiniCardView {
public:
    void Describe(Fields& fields) override;

    bool ShouldShowMiniCardUi() const override;

    /// A stage of the bank not yet shown in the popup: a new bank, half, full, or its last chance.
    static bool ShouldShowPopupOnShow();
    void ShowPopup();
    void ShowPopupAfterStackClear();
    void SetInteractionBlocker(bool isBlocking);
    void OnButtonClicked();

protected:
    void OnCreate() override;
    void OnWillShow() override;
    void OnLateEnable() override;
    void OnWillDismiss() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    static NewPiggyBankInteractor& Interactor();
    void Subscribe();
    void Unsubscribe();
    void UpdateUi(int delta);
    void SetPiggyAnimation();
    void UpdateCountdown();
    void StopGems();
    void OnStoredAmountChanged(int oldAmount, int newAmount);
    void OnDepositAlreadyFull(int lostAmount);
    Routine ReceiveGems(int amount);
    Routine RejectGems(int amount);
    void PlayOnce(const core::WeakReferenceObject& clip) const;
    /// The popup that the card opens, from the scene's popups; empty in a scene without them.
    Ref<NewPiggyBankPopup> PiggyBankPopup();

    Ref<SceneObject> _emptyPiggyBgContainer;
    Ref<SceneObject> _halfPiggyBgContainer;
    Ref<SceneObject> _fullPiggyBgContainer;
    /// The won screen's card has no tooltip, nor its tween, so each use checks both.
    Ref<SceneObject> _tooltipContainer;
    /// Where the flying gems go in.
    Ref<Transform> _piggyHole;
    Ref<SceneObject> _interactionBlocker;
    core::WeakReferenceObject _weakReferencePiggyFillingUp;
    core::WeakReferenceObject _weakReferencePiggyExplodingRewards;
    Ref<PiggySkeletonAnimation> _piggySkeletonAnimation;
    core::WeakReferenceObject _weakReferenceIdleAnimationAsset;
    core::WeakReferenceObject _weakReferenceFullAnimationAsset;
    core::WeakReferenceObject _weakReferenceReceiveGemsAnimationAsset;
    core::WeakReferenceObject _weakReferenceGlowAnimationAsset;
    /// A scale tween rather than one of the tooltip's anchors: the tooltip is as large as its content, which moving
    /// its four sides would fix.
    Ref<Tweener> _biggerTooltipTween;
    core::WeakReferenceObject _weakReferenceGemsParticlesTemplate;
    /// May be absent.
    Ref<PiggyBankGlow> _glow;
    Ref<LayoutGroup> _labelsGrid;
    Ref<Label> _expiresLabel;
    Ref<Label> _timeLeftLabel;
    Ref<Label> _lostGemsLabel;
    Ref<Tweener> _lostGemsTween;
    Ref<ui::AnimatedNumericalText> _gemCountLabel;
    std::vector<Ref<Button>> _miniCardButtons;
    /// On the won screen: the gems of the win are counted in as it shows.
    bool _triggerAnimationOnShow = false;
    std::string _location = "Menus";
    /// Found through the scene's popup factory; a scene without one leaves the card with no popup to open.
    Ref<NewPiggyBankPopup> _piggyBankPopup;

    RoutineHandle _currentAnimation;
    Ref<SceneObject> _gemsParticles;
};

}  // namespace karvex::offers
