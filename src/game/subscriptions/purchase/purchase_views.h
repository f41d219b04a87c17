#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/ref.h"
#include "engine/scene/component.h"
#include "framework/ui/popups/popup_view.h"

namespace karvex {
class Button;
class Label;
class LayoutGroup;
}  // namespace karvex
namespace karvex::ui {
class ButtonSelectionAnimator;
class ForceObjectState;
class TweenOrchestrator;
}  // namespace karvex::ui
namespace karvex::store {
class BuyPanel;
class StoreItemPackData;
}  // namespace karvex::store

namespace karvex::subscriptions {

/// The buy action of a multiplayer-subscription offer: the buy panel beside it sells its item.
class MultiplayerSubscriptionBuyPanel final : public Component {
public:
    void Describe(Fields& fields) override;
    void PressedBuy();

private:
    void OnCreate() override;

    Ref<store::BuyPanel> _buyPanel;
};

/// The buy action of a Premium offer, which the pack store's analytics follow; a purchase during a level pays that
/// level's Premium reward at once.
class SubscriptionBuyPanel final : public Component {
public:
    void Describe(Fields& fields) override;
    void PressedBuy();

private:
    store::BuyPanel* Panel();

    Ref<store::BuyPanel> _cachedBuyPanel;
};

/// A continue button whose text the screen sets as the chosen option changes. The store section's texts updater speaks
/// to this base; the one continue button our templates place is the priced one below.
class SubscriptionButton : public Component {
public:
    void Describe(Fields& fields) override;
    virtual void UpdateButtonContent(Button& selectedSubscriptionOption, const std::string& continueText);
    virtual void ShowOptionalFreeTrialPriceLabel(bool /*show*/) {}

protected:
    Ref<Label> _continueLabel;
};

/// A continue button that also states the price of the chosen option.
class SubscriptionPricedButton final : public SubscriptionButton {
public:
    void Describe(Fields& fields) override;
    void UpdateButtonContent(Button& selectedSubscriptionOption, const std::string& continueText) override;
    void ShowOptionalFreeTrialPriceLabel(bool show) override { _showOptionalFreeTrialLabel = show; }

private:
    std::vector<Ref<Label>> _continueLabels;
    std::vector<Ref<Label>> _activateWhenShowOutsideIsEnabled;
    std::vector<Ref<Label>> _activateWhenShowOutsideIsDisabled;
    Ref<Label> _thisButtonPriceLabel;
    Ref<Label> _outsideOfThisButtonPriceLabel;
    Ref<SceneObject> _noPriceContainer;
    Ref<SceneObject> _withPriceContainer;
    Ref<Button> _freeTrialButton;
    Ref<Button> _extendedFreeTrialButton;
    Ref<Button> _monthlyButton;
    Ref<Button> _yearlyButton;
    Ref<Label> _freeTrialPriceLabel;
    Ref<Label> _extendedFreeTrialPriceLabel;
    Ref<Label> _monthlyPriceLabel;
    Ref<Label> _yearlyPriceLabel;
    Ref<Label> _optionalFreeTrialPriceLabel;
    Ref<store::StoreItemPackData> _weeklySubscriptionItemPackData;
    bool _isMultiplayer = false;
    bool _showOptionalFreeTrialLabel = false;
};

/// The second step of the two-step multiplayer offer: the trial is chosen for the player, and the continue text follows
/// the choice.
class MultiplayerSubscriptionTwoStepSecondView final : public Component {
public:
    void Describe(Fields& fields) override;
    void SelectFreeTrialWeeklyButton();
    /// The continue button's action. The step's options carry their own buy panels but its one continue button has
    /// none, so it buys through the panel of the option last chosen, which the view keeps for that.
    void BuySelected();

private:
    void OnEnable() override;
    void OnDestroy() override;
    void OnSelected(Button& button);

    Ref<ui::ButtonSelectionAnimator> _animator;
    Ref<Label> _continueLabel;
    Ref<SceneObject> _firstDaysFree;
    Ref<LayoutGroup> _subtitleGrid;
    Ref<Button> _weeklyButton;
    Ref<Button> _freeTrialButton;
    Ref<Button> _selected;
    bool _listening = false;
};

/// Asks the player to confirm, and runs what was asked only on the confirmation.
class SubscriptionConfirmationPopup final : public ui::PopupView {
public:
    using PopupView::Show;

    void Describe(Fields& fields) override;
    void Show(const std::string& confirmationText, std::function<void()> onConfirm);

protected:
    void OnStart() override;
    void OnWillDismiss() override;

private:
    void OnConfirmPressed();

    Ref<Button> _confirmationButton;
    Ref<Label> _confirmationLabel;
    std::function<void()> _onConfirmAction;
};

/// The period of a free-trial option: its days, or a month for the extended trial.
class SubscriptionPeriodLabelSetter final : public Component {
public:
    void Describe(Fields& fields) override;
    void OnLocalize();

private:
    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;

    bool _isExtendedFreeTrial = false;
    Ref<Label> _label;
    bool _wasStarted = false;
};

/// Gives an option button its transparent background.
class SubscriptionOptionBgChooser final : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnEnable() override;

    Ref<Button> _optionButton;
    std::string _transparentSpriteNormal = "bg-button-transparent-inactive";
    std::string _transparentSpritePressed = "bg-button-transparent-activated";
};

/// Keeps the options' prices hidden: the labels that show them are forced away, the others forced on. No screen places
/// it: our subscription options always show their price.
class SubscriptionOptionLabelChooser final : public Component {
public:
    void Describe(Fields& fields) override;
    void Apply();

private:
    void OnCreate() override;
    void OnDestroy() override;

    std::vector<Ref<ui::ForceObjectState>> _showWhenShowPrice;
    std::vector<Ref<ui::ForceObjectState>> _showWhenHidePrice;
};

/// The plain-background look of a subscription popup. No screen places it: our subscription popups have one background
/// and one close button, so there is no variant to switch to.
class SubscriptionAlternativeBackgroundAdjuster final : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnEnable() override;

    Ref<SceneObject> _splashBackground;
    Ref<SceneObject> _grayCloseButton;
    Ref<SceneObject> _whiteCloseButton;
};

/// The subscription popup's entrance in three parts: the title, then the subtitle, then the buttons and options.
class SubscriptionPopupAnimator final : public Component {
public:
    void Describe(Fields& fields) override;
    void Play();

private:
    void OnStart() override;
    void OnEnable() override { Play(); }

    Ref<ui::TweenOrchestrator> _titleTweenOrchestrator;
    /// Our popup has one title and no orange one, so each use checks.
    Ref<ui::TweenOrchestrator> _titleOrangeTweenOrchestrator;
    Ref<ui::TweenOrchestrator> _subtitleTweenOrchestrator;
    Ref<ui::TweenOrchestrator> _buttonsAndOptionsOrchestrator;
};

}  // namespace karvex::subscriptions
