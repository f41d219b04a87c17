/*
 * Finds the menu widgets that the reward presentation works on, and makes, wires and tears down
 * the ceremony popup and the arsenal's speech bubble. Widgets are looked up afresh at each call,
 * through the menu shell's factories or by path under `Arsenal`, while the popup and the bubble
 * are kept in fields until they are destroyed. Their signals are passed on to the `std::function`
 * members, so the owner of those handlers never subscribes to the popup or the bubble itself.
 * `Arsenal` has to be set before the bubble is first asked for, because the bubble is parented to
 * it and takes its buttons from it.
 */
#include "game/economy/performancerewards/ui/performance_rewards_ui_elements.h"

#include "base/guard.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/controls/button.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/windows/window_factory.h"
#include "game/economy/performancerewards/ui/ceremonial/performance_reward_buy_confirmation.h"
#include "game/economy/performancerewards/ui/ceremonial/performance_reward_ceremonial.h"
#include "game/economy/performancerewards/ui/ceremonial/performance_reward_offer_fake_popup.h"
#include "game/economy/performancerewards/ui/performance_reward_arsenal_speech_bubble.h"
#include "game/economy/rewards/popups/collect_rewards_popup_player.h"
#include "game/home/topbar/top_bar_view.h"
#include "game/menus/popups/dialog_popup.h"
#include "game/menus/shell/menus_ui_control.h"
#include "game/weapons/screens/arsenal.h"

namespace karvex::economy {

KARVEX_COMPONENT(PerformanceRewardsUiElements);

// Only the template is registered as required. The rest are paths under the arsenal, and one left
// empty makes `InArsenal` return null, so that widget is treated as absent.
void PerformanceRewardsUiElements::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("speechBubbleTemplate", _speechBubbleTemplate);
    fields("buyAreaTitle", _buyAreaTitle);
    fields("buyAreaBackground", _buyAreaBackground);
    fields("hintBuyWeaponObject", _hintBuyWeaponObject);
    fields("softCurrency", _softCurrency);
    fields("hardCurrency", _hardCurrency);
}

// Needs a live menu shell, as does `WindowFactory`: the result of `Find` is used without a check.
ui::PopupFactory& PerformanceRewardsUiElements::PopupFactory() const {
    return menus::MenusUiControl::Find()->ViewPresenter().PopupFactory();
}

ui::WindowFactory& PerformanceRewardsUiElements::WindowFactory() const {
    return menus::MenusUiControl::Find()->ViewPresenter().WindowFactory();
}

// Gives null alike for no arsenal, an empty path and a path that matches nothing, so callers need
// a single check.
Ref<SceneObject> PerformanceRewardsUiElements::InArsenal(const std::string& path) const {
    if (!Arsenal || path.empty()) return {};
    const Ref<Transform> found = Arsenal->GetTransform().Find(path);
    return found ? Ref<SceneObject>(&found->GetSceneObject()) : nullptr;
}

Ref<home::TopBarView> PerformanceRewardsUiElements::TopBarView() const {
    return WindowFactory().Get<home::TopBarView>();
}

Ref<Panel> PerformanceRewardsUiElements::TopBarPanel() const {
    const Ref<home::TopBarView> topBar = TopBarView();
    return topBar ? topBar->GetComponent<Panel>() : nullptr;
}

Ref<Button> PerformanceRewardsUiElements::SoftCurrencyButton() const {
    const Ref<SceneObject> button = InArsenal(_softCurrency);
    return button ? button->GetComponent<Button>() : nullptr;
}

Ref<Button> PerformanceRewardsUiElements::HardCurrencyButton() const {
    const Ref<SceneObject> button = InArsenal(_hardCurrency);
    return button ? button->GetComponent<Button>() : nullptr;
}

Ref<menus::DialogPopup> PerformanceRewardsUiElements::DialogPopup() const {
    return PopupFactory().GetPreloaded<menus::DialogPopup>();
}

CollectRewardsPopupPlayer& PerformanceRewardsUiElements::CollectRewardsPlayer() const {
    return CollectRewardsPopupPlayer::Of(PopupFactory());
}

// The factory's `Get` is its get-or-create by the popup's name, "PerformanceRewards/PerformanceRewardBuyConfirmation".
Ref<economy::PerformanceRewardBuyConfirmation> PerformanceRewardsUiElements::PerformanceRewardBuyConfirmation() const {
    return PopupFactory().Get<economy::PerformanceRewardBuyConfirmation>();
}

// Can still return null, when the factory cannot make the popup. Asking here creates one, so use
// `HasCeremonial` to test for it without that effect.
Ref<PerformanceRewardCeremonial> PerformanceRewardsUiElements::Ceremonial() {
    if (!_ceremonial) SpawnCeremonial();
    return _ceremonial;
}

Ref<PerformanceRewardArsenalSpeechBubble> PerformanceRewardsUiElements::ArsenalSpeechBubble() {
    if (!_arsenalSpeechBubble) SpawnSpeechBubble();
    return _arsenalSpeechBubble;
}

void PerformanceRewardsUiElements::SpawnCeremonial() {
    // One for each ceremony: it is destroyed at the end of it, so the factory's get-or-create makes a new one here.
    _ceremonial = PopupFactory().Get<PerformanceRewardCeremonial>();
    // Nothing to wire when the factory cannot make the popup.
    if (!_ceremonial) return;
    const Ref<PerformanceRewardOfferFakePopup>& popup = _ceremonial->OfferFakePopup();
    // The handler is read at the click, not now, so it may be set or replaced after the wiring.
    // With none set, `dismiss` is dropped without being run.
    popup->BuyClicked.Subscribe(this, [this](std::function<void()> dismiss) {
        if (OnPopupOfferAccepted) OnPopupOfferAccepted(std::move(dismiss));
    });
    popup->GoToOfferStoreClicked.Subscribe(this, [this] {
        if (OnPopupGoToArsenal) OnPopupGoToArsenal();
    });
}

void PerformanceRewardsUiElements::DestroyCeremonial() {
    if (!_ceremonial) return;
    // The field is emptied first: a nested call then returns at once, and a later `Ceremonial()`
    // asks the factory again instead of reusing the popup on its way out.
    const Ref<PerformanceRewardCeremonial> ceremonial = std::exchange(_ceremonial, nullptr);
    ceremonial->OfferFakePopup()->BuyClicked.UnsubscribeAll(this);
    ceremonial->OfferFakePopup()->GoToOfferStoreClicked.UnsubscribeAll(this);
    // An inactive ceremony would ignore the dismissal and never say it was dismissed; it is left as it is.
    if (!ceremonial->IsActiveAndEnabled()) return;
    // Subscribed before `Dismiss`, in case the dismissal completes within that call. The
    // subscription belongs to the ceremony, not to this component, which may itself be going away
    // when called from `OnDestroy`.
    ceremonial->Dismissed.Subscribe(ceremonial.Get(), [ceremonial](ui::WindowView&) {
        if (ceremonial) Destroy(ceremonial->GetSceneObject());
    });
    ceremonial->Dismiss();
}

void PerformanceRewardsUiElements::SpawnSpeechBubble() {
    // The bubble lives under the arsenal, which the presenter hands over only inside the menu shell.
    if (!Arsenal) return;
    const Ref<SceneObject> bubbleObject = Instantiate(_speechBubbleTemplate, Ref<Transform>(&Arsenal->GetTransform()));
    // The bubble's handler lists reach it by its object's name ("<name>.OnSoftCurrencyClick"), which the copy's
    // "(Clone)" ending would make harder to read; and a template saved hidden must still give a live bubble.
    bubbleObject->SetName("PerformanceRewardArsenalSpeechBubble");
    bubbleObject->SetActive(true);
    _arsenalSpeechBubble = bubbleObject->GetComponent<PerformanceRewardArsenalSpeechBubble>();
    // The buttons are resolved once, here, and are in place before `ArsenalSpeechBubble` hands the
    // bubble to a caller that initializes it.
    _arsenalSpeechBubble->HardCurrency = HardCurrencyButton();
    _arsenalSpeechBubble->SoftCurrency = SoftCurrencyButton();
    // Always three entries, but an entry is null when its path is empty or not found.
    _arsenalSpeechBubble->HideWhenActive = {InArsenal(_buyAreaTitle), InArsenal(_buyAreaBackground),
                                            InArsenal(_hintBuyWeaponObject)};
    _arsenalSpeechBubble->ShowSpeechBubble.Subscribe(this, [this] {
        if (OnSpeechBubbleShow) OnSpeechBubbleShow();
    });
    _arsenalSpeechBubble->SoftCurrencyClicked.Subscribe(this, [this] {
        if (OnSpeechBubbleSoftCurrencyClicked) OnSpeechBubbleSoftCurrencyClicked();
    });
    _arsenalSpeechBubble->HardCurrencyClicked.Subscribe(this, [this](std::function<void()> finished) {
        if (OnSpeechBubbleHardCurrencyClicked) OnSpeechBubbleHardCurrencyClicked(std::move(finished));
    });
}

// Unlike the ceremony, the bubble has no dismissal to wait for, so its object is destroyed
// directly.
void PerformanceRewardsUiElements::DestroySpeechBubble() {
    if (!_arsenalSpeechBubble) return;
    const Ref<PerformanceRewardArsenalSpeechBubble> bubble = std::exchange(_arsenalSpeechBubble, nullptr);
    bubble->ShowSpeechBubble.UnsubscribeAll(this);
    bubble->SoftCurrencyClicked.UnsubscribeAll(this);
    bubble->HardCurrencyClicked.UnsubscribeAll(this);
    Destroy(bubble->GetSceneObject());
}

// Goes through the destroy methods, which test the fields; the getters would create whatever is
// missing during teardown.
void PerformanceRewardsUiElements::OnDestroy() {
    DestroyCeremonial();
    DestroySpeechBubble();
}

}  // namespace karvex::economy
