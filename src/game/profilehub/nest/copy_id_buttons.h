#pragma once

#include "engine/scene/component.h"

namespace karvex {
class Button;
class RectTransform;
}  // namespace karvex

namespace karvex::profilehub {

/// A button that puts the player's public id, as the game server knows it, on the clipboard, and says so.
class CopyPublicID final : public Component {
public:
    void Clicked();
    void ShowToastMessageToPlayer();

private:
    void OnCreate() override;

    Ref<Button> _button;
};

/// The same with the player's user id. Where buttons stand under the toast's usual place, the layout names a spot
/// to show it at instead.
class CopyUserID final : public Component {
public:
    void Describe(Fields& fields) override;

    void Clicked();
    void ShowToastMessageToPlayer();

private:
    void OnCreate() override;

    Ref<Button> _button;
    Ref<RectTransform> _toastSpot;
};

}  // namespace karvex::profilehub
