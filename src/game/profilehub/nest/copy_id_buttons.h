#pragma once

#include "engine/scene/component.h"

namespace karvex {
class Button;
}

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

/// The same with the player's user id.
class CopyUserID final : public Component {
public:
    void Clicked();
    void ShowToastMessageToPlayer();

private:
    void OnCreate() override;

    Ref<Button> _button;
};

}  // namespace karvex::profilehub
