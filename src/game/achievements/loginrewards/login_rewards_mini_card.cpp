/*
 * Drives the login-rewards side card: its click, its notification count and whether it may show.
 * The owner adds click actions first, then allows showing through NotifyVisibilityChange; the
 * visibility update that finds the card allowed but still inactive closes the list of actions.
 */
#include "game/achievements/loginrewards/login_rewards_mini_card.h"

#include "base/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/localization/numbers.h"

namespace karvex::achievements {

KARVEX_COMPONENT(LoginRewardsMiniCardView);

void LoginRewardsMiniCardView::Describe(Fields& fields) {
    WindowView::Describe(fields);
    fields.Required("uiButton", _uiButton);
    fields.Required("uiContainer", _uiContainer);
    fields.Required("notificationWidget", _notificationWidget);
    fields.Required("notificationLabel", _notificationLabel);
    fields.Method("OnButtonClicked", &LoginRewardsMiniCardView::OnButtonClicked);
}

void LoginRewardsMiniCardView::OnButtonClicked() {
    Click();
}

void LoginRewardsMiniCardView::AddClickAction(std::function<void()> clickAction) {
    if (_isInitialized) return;
    // Each call adds a subscription of its own, which raises Click after its action, or alone when
    // the action is empty.
    _uiButton->Clicked.Subscribe(this, [this, clickAction = std::move(clickAction)] {
        if (clickAction) clickAction();
        Click();
    });
}

void LoginRewardsMiniCardView::NotifyVisibilityChange(bool enableToShow) {
    // Set before the signal, so a listener that asks ShouldShowMiniCardUi gets the new value.
    _canShow = enableToShow;
    VisibilityChange();
}

void LoginRewardsMiniCardView::SetNotification(int notificationCount) {
    // Zero or less hides the widget; the label is written all the same.
    _notificationWidget->SetActive(notificationCount > 0);
    // Grouped by the language, as the game writes every number on screen.
    _notificationLabel->SetText(localization::Number(notificationCount));
}

void LoginRewardsMiniCardView::UpdateVisibility() {
    // A card that has been shown takes no more click actions.
    if (_canShow && !GetSceneObject().ActiveInHierarchy()) _isInitialized = true;
    // Runs after the check above, which needs the active state from before this update.
    ContainerMiniCardView::UpdateVisibility();
}

void LoginRewardsMiniCardView::OnLateEnable() {
    WindowView::OnLateEnable();
    if (!_canShow) Dismiss(false);
}

}  // namespace karvex::achievements
