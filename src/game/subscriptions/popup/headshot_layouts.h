#pragma once

#include <array>
#include <string>

#include "base/ref.h"
#include "base/signal.h"
#include "engine/routines/routine.h"
#include "engine/scene/component.h"
#include "game/subscriptions/popup/three_buttons_layouts.h"

namespace karvex {
class Button;
class Image;
class Label;
class LayoutGroup;
class Tweener;
}  // namespace karvex
namespace karvex::challenges {
class HeadshotChallenge;
class HeadshotSkullIconAnimatorController;
}  // namespace karvex::challenges
namespace karvex::store {
class BuyPanel;
}

namespace karvex::subscriptions {

/// How far the player has come in the headshot challenge, as the subscription popup's steps read it. It stands for the
/// layouts' cached challenge: it is read anew from the application's one challenge at each use. The challenge goes
/// with the application, which can be made again (a relaunch), so no layout keeps a reference to it.
struct HeadshotChallengeProgress {
    static HeadshotChallengeProgress Now();

    int count = 0;
    int required = 0;
    int remaining = 0;
    bool enabled = false;
    bool eligible = false;
    bool running = false;
    bool timerOpen = false;
    float ratio = 0;

    /// Enabled, and offered to this player.
    bool ChallengeShown() const { return enabled && eligible; }
    /// The headshots are in, and the trial is still the player's to take.
    bool Completed() const { return count >= required && eligible; }
    /// The challenge is switched off, so an eligible player is offered the trial without it.
    bool DirectTrial() const { return !enabled && eligible; }
    /// "3 / 10".
    std::string ProgressText() const;
};

/// Writes the time until the next challenge into a label each second, while the label's layout is shown.
Routine CountDownToNextChallenge(Ref<Label> label, Ref<SceneObject> layout);

/// The full headshot-challenge step: the free trial or the week, the month and the year, the skull's progress, and a
/// continue button that states the chosen price. The trial button's name ("HeadshotChallengeFreeTrialUnlock") and its
/// price line ("HeadshotChallengePopupXDaysPremiumTrial") are the keys of their own labels and option, not constants.
/// Nor is the default title ("SubscriptionPopupTitle") written here: the header always shows the selection's text.
class SubscriptionHeadshotChallengeLayout final : public SubscriptionBaseLayout {
public:
    static constexpr std::string_view selectedButton = "bg-button-transparent-active";
    static constexpr std::string_view disabledButton = "bg-button-transparent-inactive";
    static constexpr int premiumTrialDaysCount = 7;
    static constexpr const char* tryForFreeLabelKey = "TryForFreeThenXPerWeek";
    static constexpr const char* ContinueTag = "Continue";
    static constexpr const char* RemainingHeadshotsTag = "HeadshotChallengeAmountRemaningStore";

    /// One of the step's four options.
    struct SubscriptionPopupButton {
        Ref<Button> button;
        Ref<Tweener> tweenScale;
        Ref<store::StoreItemPackData> subscriptionPack;
        std::string priceLocalization;
        bool IsSubscriptionEnabled = true;
        Signal<SubscriptionPopupButton&> ButtonClicked;

        void Describe(Fields& fields);
        /// Resets its scale tween and raises `ButtonClicked` at each click of its button, for as long as `owner`, the
        /// layout that holds the record, lives.
        void Initialize(const Tracked* owner);
        void OnButtonClicked() { ButtonClicked(*this); }
        const Ref<Tweener>& TweenScale() const { return tweenScale; }
        const Ref<Button>& Button() const { return button; }
        const Ref<store::StoreItemPackData>& IapPack() const { return subscriptionPack; }
        const std::string& PriceLocalization() const { return priceLocalization; }
    };

    void Describe(Fields& fields) override;

    Ref<store::StoreItemPackData> GetSubscriptionBuyable() const override;
    void OnSubscriptionBoughtSuccessfully() override;

    void SelectButton(SubscriptionPopupButton& clicked);
    void SetupTitle();
    void UpdatePopupLayout();
    void SetSubscriptionLabels();
    void SetFreeTrialLabels();
    void UpdateHeaderToWeeklyFreeTrial();
    void UpdateHeaderToWeekly() { PeriodHeader("SubscriptionWeekly"); }
    void UpdateHeaderToMonthly() { PeriodHeader("SubscriptionMonthly"); }
    void UpdateHeaderToYearly() { PeriodHeader("SubscriptionYearly"); }
    static void UpdateLabelWithRemainingHeadshotsText(Label& label, int remaining, bool forceUpper);
    /// Counts down to the next challenge in the label while the step is shown.
    void UpdateTimeRemainingLabel(const Ref<Label>& label);
    /// The free trial, the week, the month and the year, in that order.
    std::array<SubscriptionPopupButton*, 4> AllButtons() { return {&_freeTrial, &_weekly, &_monthly, &_yearly}; }
    void ScaleButtonUp(SubscriptionPopupButton& button) { ScaleButton(button, true); }
    void ScaleButtonDown(SubscriptionPopupButton& button) { ScaleButton(button, false); }
    static void ScaleButton(SubscriptionPopupButton& button, bool up);
    bool HasCompletedChallenge() const { return HeadshotChallengeProgress::Now().Completed(); }
    static int NFreeTrialDays();
    SubscriptionPopupButton* Current() const { return _current; }

private:
    void OnCreate() override;
    void OnEnable() override;
    void PeriodHeader(const char* periodKey);
    void SetHeader(const std::string& text);
    std::string PriceLineOf(const SubscriptionPopupButton& button) const;
    int PositionOf(const Ref<store::StoreItemPackData>& pack) const;

    SubscriptionPopupButton _freeTrial;
    SubscriptionPopupButton _weekly;
    SubscriptionPopupButton _monthly;
    SubscriptionPopupButton _yearly;
    SubscriptionPopupButton* _last = nullptr;
    SubscriptionPopupButton* _current = nullptr;
    Ref<LayoutGroup> _titleGrid;
    Ref<Label> _headshotChallengeCompletedTitleLabel;
    Ref<Button> _continueButton;
    Ref<Label> _continueLabel;
    Ref<SceneObject> _continueLabelFirstRow;
    Ref<Label> _continueLabelSecondRow;
    Ref<Tweener> _buttonPulser;
    Ref<SceneObject> _buyButtonLabels;
    Ref<SceneObject> _buyButtonLabelsFreeTrial;
    Ref<Image> _freeCompleteFill;
    Ref<Image> _weeklyCompleteFill;
    Ref<SceneObject> _freeSkullIconContainer;
    Ref<SceneObject> _freeRightTextContainer;
    Ref<SceneObject> _freeCenterTextContainer;
    Ref<SceneObject> _weeklySkullIconContainer;
    Ref<SceneObject> _weeklyRightTextContainer;
    Ref<SceneObject> _weeklyCenterTextContainer;
    Ref<challenges::HeadshotSkullIconAnimatorController> _freeSkullAnimation;
    Ref<challenges::HeadshotSkullIconAnimatorController> _weeklyskullAnimation;
    Ref<Label> _weeklyHeadshotsRemainingLabel;
    Ref<Tweener> _sequencer;
    Ref<LayoutGroup> _freeTrialButtonGrid;
    Ref<LayoutGroup> _weeklyButtonGrid;
    Ref<LayoutGroup> _buttonsGrid;
    Ref<Label> _tryForFreeLabel;
    RoutineHandle _countdown;
};

/// The one-tap headshot-challenge step: the periods buy at a tap, and the challenge's button buys the trial it earned.
/// The challenge's button lies out in the step's own layout, which `distribute` places, so it has no grid of its own.
class SubscriptionHeadshotChallengeAndroidLayout final : public SubscriptionBaseLayout {
public:
    static constexpr const char* RemainingHeadshotsTag = "HeadshotChallengeAmountRemaningStore";
    static constexpr std::string_view buttonOrangeSpriteName = "ButtonOrange";
    static constexpr std::string_view buttonGrayDarkSpriteName = "ButtonGrayDark";

    void Describe(Fields& fields) override;

    Ref<store::StoreItemPackData> GetSubscriptionBuyable() const override { return _selectedIap; }
    static bool ShouldShowHeadshotButton();
    void OnHeadshotChallengeClicked();
    void OnWeeklyClicked() { Buy(_weeklyIap); }
    void OnMonthlyClicked() { Buy(_monthlyIap); }
    void OnYearlyClicked() { Buy(_yearlyIap); }
    void TriggerHeadshotAnimation();
    void SetupRewards();
    static void SetButtonSprite(Button* button, std::string_view spriteName);
    static void UpdateLabelWithRemainingHeadshotsText(Label& label, int remaining, bool forceUpper);
    void UpdateTimeRemainingLabel();

private:
    void OnStart() override;
    void OnEnable() override;
    void Buy(const Ref<store::StoreItemPackData>& pack);

    Ref<Button> _closeButton;
    Ref<store::StoreItemPackData> _freeTrialIap;
    Ref<store::StoreItemPackData> _weeklyIap;
    Ref<store::StoreItemPackData> _monthlyIap;
    Ref<store::StoreItemPackData> _yearlyIap;
    Ref<store::BuyPanel> _headshotChallengeBuyPanel;
    Ref<store::BuyPanel> _weeklyBuyPanel;
    Ref<store::BuyPanel> _monthlyBuyPanel;
    Ref<store::BuyPanel> _yearlyBuyPanel;
    Ref<Button> _weeklyButton;
    Ref<SceneObject> _headshotChallengeContainer;
    Ref<LayoutGroup> _distribute;
    Ref<Label> _headshotsRemainingLabel;
    Ref<Image> _headshotCompleteFill;
    Ref<challenges::HeadshotSkullIconAnimatorController> _skullAnimation;
    Ref<Tweener> _sequencer;
    Ref<SubscriptionBenefitsLabelsUpdater> _benefitLabels;
    Ref<SceneObject> _freeTrialMessageLabel;
    Ref<store::StoreItemPackData> _selectedIap;
    RoutineHandle _countdown;
};

/// The first of two steps: how many headshots the trial still needs, with the skull and Premium's coin bonus.
class SubscriptionHeadshotChallengeFirstStep final : public Component {
public:
    static constexpr const char* defaultTitleKey = "SubscriptionPopupTitle";
    static constexpr const char* remainingXHeadshotsTitleKey = "HeadshotChallengeAmountRemaning";

    void Describe(Fields& fields) override;
    void SetupTitle();
    void SetupSkullIcon();
    void SetupRewards();

private:
    void OnEnable() override;

    Ref<SceneObject> _title;
    Ref<SceneObject> _completedChallengeTitle;
    Ref<SceneObject> _skullIconContainer;
    Ref<Label> _titleLabel;
    Ref<Label> _skullProgressLabel;
    Ref<SubscriptionBenefitsLabelsUpdater> _benefitLabels;
};

/// One step with one button, which buys the week after its trial.
class Subscription1ButtonHeadshotChallengeOneStepLayout final : public SubscriptionBaseLayout {
public:
    static constexpr const char* titleFirstLineKey = "HeadshotChallengePopupSubtitleComplete";
    static constexpr const char* tryForFreeLabelKey = "TryForFreeThenXPerWeekOneLine";

    void Describe(Fields& fields) override;

    Ref<store::StoreItemPackData> GetSubscriptionBuyable() const override { return WeeklyIap(); }
    int NFreeTrialDays() const;
    Ref<store::StoreItemPackData> WeeklyIap() const;
    void SetupSkullIcon();
    void UpdateTitle();
    void UpdateLabels();
    void SetButtonsEnabled(bool enabled);
    void OnTweenSequenceFinished() { SetButtonsEnabled(true); }

private:
    void OnStart() override;
    void OnEnable() override;

    bool _isPremiumPlus = false;
    Ref<Label> _skullProgressLabel;
    Ref<Label> _titleFirstLine;
    Ref<store::StoreItemPackData> _weekly3DaysIap;
    Ref<store::StoreItemPackData> _weeklyFreeTrial3DaysIap;
    Ref<store::StoreItemPackData> _weekly7DaysIap;
    Ref<store::StoreItemPackData> _weeklyFreeTrial7DaysIap;
    Ref<Button> _closeButton;
    Ref<Button> _buyButton;
    Ref<Label> _tryForFreeLabel;
    Ref<Tweener> _tweenSequencer;
};

/// The three options in one step, with the skull's progress on the week.
class Subscription3ButtonsHeadshotChallengeOneStepLayout final : public Subscription3ButtonsLayout {
public:
    void Describe(Fields& fields) override;
    void SetupSkullIcon();
    void UpdateHeader();

    void UpdateTitle() override;
    void UpdateHeaderToWeeklyFreeTrial() override { UpdateHeader(); }
    void UpdateHeaderToWeekly() override;
    void UpdateHeaderToMonthly() override { UpdateHeaderToWeekly(); }
    void UpdateHeaderToYearly() override { UpdateHeaderToWeekly(); }

private:
    void OnEnable() override;

    Ref<SceneObject> _weeklySkullIconContainer;
    Ref<SceneObject> _weeklyRightTextContainer;
    Ref<SceneObject> _weeklyCenterTextContainer;
    Ref<challenges::HeadshotSkullIconAnimatorController> _weeklySkullAnimation;
    Ref<Label> _skullProgressLabel;
};

}  // namespace karvex::subscriptions
