#pragma once

#include <string>
#include <vector>

#include "base/ref.h"
#include "engine/routines/routine.h"
#include "engine/scene/component.h"
#include "framework/ui/controls/buttons.h"

namespace karvex {
class Button;
class Label;
}  // namespace karvex
namespace karvex::store {
class BuyPanel;
class StoreItemPackData;
}  // namespace karvex::store
namespace karvex::ui {
class BulletPointBoxAnimator;
class TweenOrchestrator;
}  // namespace karvex::ui

namespace karvex::challenges {

class HeadshotChallenge;
class HeadshotChallengeIconAndBarAnimator;

/// In the store's Premium section: the headshot challenge's own panel while the challenge is switched on, else the
/// ordinary variant that the A/B record chooses.
class HeadshotChallengeAbStoreSelector final : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnEnable() override;

    Ref<SceneObject> _headshotChallengeStoreWindow;
    Ref<SceneObject> _control;
    Ref<SceneObject> _storeWithPopup;
};

/// One subscription choice of the headshot challenge's store panel.
class HeadshotChallengeSubscriptionButton : public ui::AnimatedButton {
public:
    void Describe(Fields& fields) override;

    const Ref<store::StoreItemPackData>& SubscriptionPackData() const { return _subscriptionPackData; }
    /// Tells the panel above that this choice was pressed.
    void Pressed();

private:
    Ref<store::StoreItemPackData> _subscriptionPackData;
};

/// A choice that also states its price, in its recurrence's words ("{0} a month").
class HeadshotChallengeSubscriptionButtonPriced final : public HeadshotChallengeSubscriptionButton {
public:
    void Describe(Fields& fields) override;

private:
    void OnEnable() override;

    Ref<Label> _priceLabel;
    std::string _subscriptionRecurrenceLocalizationKey;
};

/// The headshot challenge's store panel: the skull and bar with the headshots still needed, the subscription choices,
/// and a free trial that becomes a choice once the challenge is complete. Four choices while the challenge concerns the
/// player, three otherwise.
class HeadshotChallengeStoreUi final : public Component {
public:
    void Describe(Fields& fields) override;

    void OnAnimatedButtonClick(HeadshotChallengeSubscriptionButton& button);
    void UpdateSelectedLabel(const store::StoreItemPackData* data);
    void PlayAnimationFirstStage();
    void PlayAnimationSecondStage(bool playingForward);
    void PlayAnimationThirdStage(bool playingForward);
    void ResetIntroAnimation();
    void UpdateAmountLabel(float progress);
    void SetAmountLabelToFinalValue();
    /// The buy button: the selected choice goes to the store's purchase.
    void OnPressedBuy();

    bool IsFourButtonLayout() const;
    const Ref<HeadshotChallengeSubscriptionButton>& YearlyButton() const;
    const Ref<HeadshotChallengeSubscriptionButton>& MonthlyButton() const;
    const Ref<HeadshotChallengeSubscriptionButton>& WeeklyButton() const;
    const Ref<HeadshotChallengeSubscriptionButton>& FreeTrialButton() const { return _fourLayoutFreeTrialButton; }
    const Ref<store::StoreItemPackData>& SelectedData() const { return _selectedData; }
    /// Also binds the buy component to the item.
    void SetSelectedData(const Ref<store::StoreItemPackData>& data);
    bool HasAnimatedOnce() const { return _hasAnimatedOnce; }

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;
    void InitFreeTrialContainerUi();
    Routine UpdateTimeRemainingLabel();
    std::string CompleteText() const;
    std::vector<Ref<HeadshotChallengeSubscriptionButton>> AllButtons() const;
    /// Once that button has been shown, shows `next`; after a layout's last choice (no `next`) the intro goes on to the
    /// skull and bar and the buy button.
    void ChainShow(const Ref<HeadshotChallengeSubscriptionButton>& button,
                   const Ref<HeadshotChallengeSubscriptionButton>& next);
    static HeadshotChallenge& Challenge();

    Ref<Label> _amountRemaningLabel;
    Ref<Label> _buySelectedLabel;
    Ref<store::BuyPanel> _buyPanel;
    Ref<ui::TweenOrchestrator> _titleTweens;
    Ref<ui::TweenOrchestrator> _subtitleTweens;
    Ref<ui::TweenOrchestrator> _privacyTweens;
    Ref<ui::TweenOrchestrator> _buySelectedButton;
    Ref<ui::BulletPointBoxAnimator> _bulletPointBox;
    Ref<SceneObject> _fourButtonLayoutContainer;
    Ref<HeadshotChallengeSubscriptionButton> _fourLayoutYearlyButton;
    Ref<HeadshotChallengeSubscriptionButton> _fourLayoutMonthlyButton;
    Ref<HeadshotChallengeSubscriptionButton> _fourLayoutWeeklyButton;
    Ref<HeadshotChallengeSubscriptionButton> _fourLayoutFreeTrialButton;
    Ref<SceneObject> _threeButtonLayoutContainer;
    Ref<HeadshotChallengeSubscriptionButton> _threeLayoutYearlyButton;
    Ref<HeadshotChallengeSubscriptionButton> _threeLayoutMonthlyButton;
    Ref<HeadshotChallengeSubscriptionButton> _threeLayoutWeeklyButton;
    Ref<HeadshotChallengeIconAndBarAnimator> _iconAndBarAnimator;
    Ref<Button> _freeTrialButtonBoxCollider;
    bool _hasAnimatedOnce = false;
    int _headShotsCount = 0;
    int _headShotsRequired = 0;
    int _headShotsDelta = 0;
    Ref<store::StoreItemPackData> _selectedData;
    bool _buying = false;
};

}  // namespace karvex::challenges
