#pragma once

#include <functional>

#include "framework/ui/windows/window_view.h"
#include "game/menus/screens/container_mini_card_view.h"

namespace karvex {
class Button;
class Label;
class RectTransform;
}  // namespace karvex

namespace karvex::achievements {

/// The small side card into login rewards: shown while the player has a track, with the count of days to collect.
/// The window "LoginRewardsMiniCardView". The placement by the stack, the show-or-dismiss and the height are those
/// of every card that keeps its face in one container. The click handlers are held for the card, so they go with it
/// when it is destroyed. `VisibilityChange` is the mini-card interface's signal, to which a stack subscribes, rather
/// than one action that the stack sets: no screen lays this card out in a stack, and nothing then listens.
class LoginRewardsMiniCardView final : public menus::ContainerMiniCardView {
public:
    void Describe(Fields& fields) override;

    /// Only before the card was first shown.
    void AddClickAction(std::function<void()> clickAction);
    /// Raises Click. The card's own code does not bind it, so that a click is not told twice; a template may bind it
    /// to a button of its own.
    void OnButtonClicked();
    void NotifyVisibilityChange(bool enableToShow);
    void SetNotification(int notificationCount);

    bool ShouldShowMiniCardUi() const override { return _canShow; }
    void UpdateVisibility() override;

protected:
    void OnLateEnable() override;

private:
    Ref<Button> _uiButton;
    Ref<SceneObject> _notificationWidget;
    Ref<Label> _notificationLabel;
    bool _canShow = false;
    bool _isInitialized = false;

public:
    Signal<> Click;
};

}  // namespace karvex::achievements
