#pragma once

#include <string>
#include <vector>

#include "base/ref.h"
#include "engine/math/color.h"
#include "engine/scene/component.h"

namespace karvex {
class Button;
class Label;
class Widget;
}  // namespace karvex
namespace karvex::ui {
class ButtonSelectionAnimator;
class WindowView;
}  // namespace karvex::ui

namespace karvex::store {
class StoreItemPack;
class StoreItemPackData;
}  // namespace karvex::store

namespace karvex::subscriptions {

class Subscription3ButtonsLayout;

/// The first step of the two-step multiplayer offer: its highlights turn from blue to orange, and its continue button
/// leads to the second step.
class MultiplayerSubscriptionTwoStepFirstView final : public Component {
public:
    static constexpr std::string_view orangeHex = "ff8f00";
    static constexpr std::string_view blueHex = "00a6ff";

    void Describe(Fields& fields) override;
    void ShowSecondStep();
    static void UpdateLabelColor(Label& label);

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnPopupDismissed();

    Ref<SceneObject> _secondStep;
    Ref<ui::WindowView> _subscriptionPopup;
    Ref<Label> _continueLabel;
    std::vector<Ref<Label>> _labelsToColor;
    std::vector<Ref<Widget>> _spritesToColor;
};

/// A switch beside the weekly offer that adds, or takes away, its free trial.
class OptionalFreeTrialButton final : public Component {
public:
    void Describe(Fields& fields) override;
    void OnClick();
    /// The switch itself: turns the look over and sells the weekly pack with or without its trial accordingly. A
    /// template's list of calls passes only fixed arguments, and `SetFreeTrialEnabled` needs the state from before the
    /// tap, so the button's action is this one, which makes both calls, `OnClick` and then `SetFreeTrialEnabled`.
    void Toggle();
    void SetFreeTrialEnabled(bool optionalWasEnabled);
    void SetFreeTrialDisabled();

private:
    void OnCreate() override;
    void ActivateObjects(bool isEnabled);

    Ref<Widget> _circle;
    Ref<Widget> _outline;
    Ref<Widget> _okIcon;
    Ref<Widget> _buttonContainerOutline;
    Ref<Label> _optionlFreeTrialLabel;
    Color _selectedColor = Color::White;
    Ref<store::StoreItemPack> _weeklyPack;
    Ref<store::StoreItemPackData> _freeTrial7Days;
    Ref<store::StoreItemPackData> _noFreeTrial7Days;
    Ref<SceneObject> _label1;
    Ref<SceneObject> _label2;
    bool _isMultiPlayer = false;
    bool _isClicked = true;
};

/// Tester buttons that switch the multiplayer subscription's price tier, shown only while the test switch is on.
class PremiumPlusTierSelectorAppleTest final : public Component {
public:
    void Describe(Fields& fields) override;
    void ChangeToTier0() { ChangeToTier(0); }
    void ChangeToTier1() { ChangeToTier(1); }
    void ChangeToTier2() { ChangeToTier(2); }
    void ChangeToTier3() { ChangeToTier(3); }
    void ChangeToTier(int tier);

private:
    void OnEnable() override;

    Ref<Subscription3ButtonsLayout> _subscription3ButtonsHorizontalLayout;
};

/// The chosen or not-chosen look of one subscription option.
class SubscriptionOptionSelectionView final : public Component {
public:
    void Describe(Fields& fields) override;
    void SetSelected(bool selected);

private:
    void OnCreate() override;
    void OnDestroy() override;
    void OnSelectedButtonChanged(Button& button);

    Ref<Button> _buttonReference;
    Ref<ui::ButtonSelectionAnimator> _animator;
    Ref<SceneObject> _selectedObject;
    /// Our two option templates have no object for the unselected state, so each use checks.
    Ref<SceneObject> _notSelectedObject;
};

}  // namespace karvex::subscriptions
