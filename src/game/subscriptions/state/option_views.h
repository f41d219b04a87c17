#pragma once

#include <string>
#include <vector>

#include "base/ref.h"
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

namespace karvex::subscriptions {

class Subscription3ButtonsLayout;

/// The first step of the two-step multiplayer offer: its highlights turn from blue to orange, and its continue button
/// leads to the second step.
class MultiplayerSubscriptionTwoStepFirstView final : public Component {
public:
    static constexpr std::string_view OrangeHex = "ff8f00";
    static constexpr std::string_view BlueHex = "00a6ff";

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
    Ref<SceneObject> _notSelectedObject;
};

}  // namespace karvex::subscriptions
