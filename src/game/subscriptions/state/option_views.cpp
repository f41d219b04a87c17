/*
 * Runs the controls of the subscription offers: the first step of a two-step offer, the free-trial
 * switch, the tester's tier buttons and the highlight of the chosen option. Templates reach the
 * public actions through the names registered in Describe, while the rest is driven by scene
 * callbacks and events. The views share no state with one another; each changes its own objects
 * and passes choices on to a popup, a store pack, an interactor or a layout.
 */
#include "game/subscriptions/state/option_views.h"

#include "base/strings.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/widget.h"
#include "framework/localization/localization.h"
#include "framework/ui/controls/buttons.h"
#include "framework/ui/windows/window_view.h"
#include "game/analytics/analytics.h"
#include "game/app/app.h"
#include "game/remoteconfig/apple_test.h"
#include "game/store/items/store_item_pack_data.h"
#include "game/store/legacy/store_item_pack.h"
#include "game/subscriptions/popup/multiplayer_popup_views.h"
#include "game/subscriptions/popup/three_buttons_layouts.h"
#include "game/subscriptions/state/subscription_configs.h"
#include "game/subscriptions/subscription_interactors.h"

namespace karvex::subscriptions {
namespace {

using localization::Localization;

/// Every occurrence, in any case.
std::string ReplaceIgnoringCase(const std::string& text, std::string_view from, std::string_view to) {
    // The search runs on a lowered copy while the pieces are cut from the original, so the other
    // text keeps its case. This needs ToLower to keep the length, as positions in one are used in
    // the other. For "#00A6FF>Hi" with blue to orange, the match is at 1, "#" and "ff8f00" are
    // appended, `start` becomes 7 and ">Hi" follows, giving "#ff8f00>Hi".
    const std::string lowered = ToLower(text);
    const std::string wanted = ToLower(std::string(from));
    std::string result;
    std::size_t start = 0;
    // `from` must not be empty: a match of no length would leave `start` where it is and the loop
    // would not end.
    for (std::size_t found = lowered.find(wanted); found != std::string::npos; found = lowered.find(wanted, start)) {
        result.append(text, start, found - start).append(to);
        start = found + wanted.size();
    }
    return result.append(text, start);
}

}  // namespace

KARVEX_COMPONENT(MultiplayerSubscriptionTwoStepFirstView);
KARVEX_COMPONENT(PremiumPlusTierSelectorAppleTest);
KARVEX_COMPONENT(OptionalFreeTrialButton);
KARVEX_COMPONENT(SubscriptionOptionSelectionView);

void MultiplayerSubscriptionTwoStepFirstView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("secondStep", _secondStep);
    fields.Required("subscriptionPopup", _subscriptionPopup);
    fields.Required("continueLabel", _continueLabel);
    fields("labelsToColor", _labelsToColor);
    fields("spritesToColor", _spritesToColor);
    fields.Method("ShowSecondStep", &MultiplayerSubscriptionTwoStepFirstView::ShowSecondStep);
}

void MultiplayerSubscriptionTwoStepFirstView::OnCreate() {
    for (const Ref<Label>& label : _labelsToColor) {
        if (const Ref<MultiplayerSubscriptionTitleLabelSetter> setter =
                label->GetComponent<MultiplayerSubscriptionTitleLabelSetter>()) {
            // The handler captures its own copy of the Ref, so it does not depend on the loop
            // variable.
            setter->OnTextChanged.Subscribe(this, [label] { UpdateLabelColor(*label); });
        }
    }
    // Our labels resolve their keys themselves and have no localization component that tells of a new text, so the
    // other labels are coloured again after each change of language, and each time the step is shown.
    Localization::LanguageSelectedEvent().Subscribe(this, [this](const std::string&) {
        for (const Ref<Label>& label : _labelsToColor) UpdateLabelColor(*label);
    });
}

// Works on the colour digits inside the label's text, not on the label's own colour. Repeating it
// is harmless: once the blue is replaced there is nothing left to find, so each event may simply
// call it again.
void MultiplayerSubscriptionTwoStepFirstView::UpdateLabelColor(Label& label) {
    label.SetText(ReplaceIgnoringCase(label.Text(), blueHex, orangeHex));
}

void MultiplayerSubscriptionTwoStepFirstView::OnEnable() {
    for (const Ref<Label>& label : _labelsToColor) UpdateLabelColor(*label);
    _continueLabel->SetText(ToUpper(Localization::Get("Continue")));
    // Parsing gets a leading "#", which the constant lacks because the label texts are searched
    // for the bare digits. If parsing fails, the sprites keep their colours.
    if (const std::optional<Color> orange = Color::Parse("#" + std::string(orangeHex))) {
        for (const Ref<Widget>& widget : _spritesToColor) widget->SetColor(*orange);
    }
}

void MultiplayerSubscriptionTwoStepFirstView::ShowSecondStep() {
    _secondStep->SetActive(true);
    GetSceneObject().SetActive(false);
    analytics::Analytics::LogSubscriptionNextStep();
    // A step shown again before the popup closed listens once, not twice.
    _subscriptionPopup->Dismissed.UnsubscribeAll(this);
    // This object is inactive by now, yet it must still hear the popup close, since that is what
    // brings the first step back.
    _subscriptionPopup->Dismissed.Subscribe(this, [this](ui::WindowView&) { OnPopupDismissed(); });
}

void MultiplayerSubscriptionTwoStepFirstView::OnPopupDismissed() {
    _secondStep->SetActive(false);
    // The first step is the one the next showing starts from: left hidden, the reused popup would open with neither
    // step on.
    GetSceneObject().SetActive(true);
    // The listener serves one dismissal; the next ShowSecondStep adds it again.
    if (_subscriptionPopup) _subscriptionPopup->Dismissed.UnsubscribeAll(this);
}

void OptionalFreeTrialButton::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("circle", _circle);
    fields.Required("outline", _outline);
    fields.Required("okIcon", _okIcon);
    fields.Required("buttonContainerOutline", _buttonContainerOutline);
    fields.Required("optionlFreeTrialLabel", _optionlFreeTrialLabel);
    fields("selectedColor", _selectedColor);
    fields("weeklyPack", _weeklyPack);
    fields("freeTrial7Days", _freeTrial7Days);
    fields("noFreeTrial7Days", _noFreeTrial7Days);
    fields("label1", _label1);
    fields("label2", _label2);
    fields("isMultiPlayer", _isMultiPlayer);
    fields.Method("OnClick", &OptionalFreeTrialButton::OnClick);
    fields.Method("Toggle", &OptionalFreeTrialButton::Toggle);
    fields.Method("SetFreeTrialEnabled", &OptionalFreeTrialButton::SetFreeTrialEnabled);
    fields.Method("SetFreeTrialDisabled", &OptionalFreeTrialButton::SetFreeTrialDisabled);
}

// `_isClicked` starts as true and this first call flips it, so the switch begins in its off look,
// with `_label1` shown and `_label2` hidden. The weekly pack is not touched here. Changing the
// initial value would reverse the starting look.
void OptionalFreeTrialButton::OnCreate() {
    OnClick();
}

// Changes the state and the look only; the pack on sale changes in SetFreeTrialEnabled.
void OptionalFreeTrialButton::OnClick() {
    _isClicked = !_isClicked;
    if (_label1) _label1->SetActive(!_isClicked);
    if (_label2) _label2->SetActive(_isClicked);
    ActivateObjects(_isClicked);
}

// The state is read before OnClick flips it. From off, `wasEnabled` is false, OnClick turns the
// look on, and SetFreeTrialEnabled(false) draws the same on look again and selects
// `_freeTrial7Days`. Passing the state from after the flip would undo the look and select the
// other pack.
void OptionalFreeTrialButton::Toggle() {
    const bool wasEnabled = _isClicked;
    OnClick();
    SetFreeTrialEnabled(wasEnabled);
}

void OptionalFreeTrialButton::ActivateObjects(bool isEnabled) {
    const auto show = [](const Ref<Widget>& widget, bool shown) { widget->GetSceneObject().SetActive(shown); };
    show(_circle, isEnabled);
    show(_okIcon, isEnabled);
    show(_outline, !isEnabled);
    const Color color = isEnabled ? _selectedColor : Color::White;
    _optionlFreeTrialLabel->SetColor(color);
    _buttonContainerOutline->SetColor(color);
    // The days come from the config of the matching subscription, whatever the text key's name
    // says, and are used only in the off text, which invites the player to try.
    const int days = _isMultiPlayer ? SubscriptionAbTestConfig::NmultiFreeTrialDays()
                                    : SubscriptionAbTestConfig::NsingleFreeTrialDays();
    _optionlFreeTrialLabel->SetText(isEnabled
                                        ? ToUpper(Localization::Format("FreeTrialEnabled"))
                                        : ToUpper(Localization::Format("FreeTrialWantToTryForFreeFor7Days", days)));
}

// The argument is the state before the tap, so true means the trial is now being taken away.
// `_isClicked` is left alone: a caller other than Toggle must pass a value that fits it, or the
// look and the stored state part ways. It also shows the switch again after SetFreeTrialDisabled.
void OptionalFreeTrialButton::SetFreeTrialEnabled(bool optionalWasEnabled) {
    GetSceneObject().SetActive(true);
    ActivateObjects(!optionalWasEnabled);
    // For single-player with the 3-day trial in use, only the look changes and the weekly pack
    // keeps its data; multiplayer swaps the data whatever that setting says.
    if (_weeklyPack && (_isMultiPlayer || !SubscriptionAbTestConfig::Use3DaysFreeTrial())) {
        _weeklyPack->ChangeDataAndUpdateBuyPanelOrBuyItem(optionalWasEnabled ? _noFreeTrial7Days : _freeTrial7Days);
    }
}

// Hides the switch without resetting it: `_isClicked` and the weekly pack stay as they were.
void OptionalFreeTrialButton::SetFreeTrialDisabled() {
    GetSceneObject().SetActive(false);
}

void PremiumPlusTierSelectorAppleTest::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("subscription3ButtonsHorizontalLayout", _subscription3ButtonsHorizontalLayout);
    fields.Method("ChangeToTier0", &PremiumPlusTierSelectorAppleTest::ChangeToTier0);
    fields.Method("ChangeToTier1", &PremiumPlusTierSelectorAppleTest::ChangeToTier1);
    fields.Method("ChangeToTier2", &PremiumPlusTierSelectorAppleTest::ChangeToTier2);
    fields.Method("ChangeToTier3", &PremiumPlusTierSelectorAppleTest::ChangeToTier3);
}

// Only ever hides. Once the test switch is on, something else has to activate the object again,
// and this check then lets it stay.
void PremiumPlusTierSelectorAppleTest::OnEnable() {
    // A missing record reads as the default one, which is off.
    if (!remoteconfig::AppleTest::GetConfig().Enabled) GetSceneObject().SetActive(false);
}

// The tier is set before the labels are refreshed, so the refresh comes after the new price is
// chosen. No range is checked here; the four template actions pass 0 to 3.
void PremiumPlusTierSelectorAppleTest::ChangeToTier(int tier) {
    App::MultiplayerSubscriptionInteractor().SetApplePriceTier(tier);
    _subscription3ButtonsHorizontalLayout->UpdateLabels();
}

void SubscriptionOptionSelectionView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("buttonReference", _buttonReference);
    fields("animator", _animator);
    fields.Required("selectedObject", _selectedObject);
    fields("notSelectedObject", _notSelectedObject);
}

void SubscriptionOptionSelectionView::OnCreate() {
    // The option looks unselected until the group reports a choice; a choice made before this
    // subscription is not looked up.
    SetSelected(false);
    // Without one authored, the group that the option belongs to: an option's template is placed in several groups
    // and a template can name only objects inside itself, so the group is found where the option is placed.
    if (!_animator) _animator = GetComponentInParent<ui::ButtonSelectionAnimator>(true);
    // An option outside any group is allowed and changes only through direct calls to SetSelected.
    if (!_animator) return;
    _animator->OnSelectedButtonChanged.Subscribe(this, &SubscriptionOptionSelectionView::OnSelectedButtonChanged);
}

void SubscriptionOptionSelectionView::OnDestroy() {
    if (_animator) _animator->OnSelectedButtonChanged.UnsubscribeAll(this);
}

// Every option in the group hears each change and compares the button by identity, so the newly
// chosen one lights up and the previous one clears itself with no record of which it was.
void SubscriptionOptionSelectionView::OnSelectedButtonChanged(Button& button) {
    SetSelected(&button == _buttonReference.Get());
}

void SubscriptionOptionSelectionView::SetSelected(bool selected) {
    _selectedObject->SetActive(selected);
    if (_notSelectedObject) _notSelectedObject->SetActive(!selected);
}

}  // namespace karvex::subscriptions
