/*
 * Checks each action's keys against the engine's input state, where one matching key is enough and
 * nothing is remembered between calls.
 */
#include "game/shooting/player/input_utils.h"

#include <algorithm>

namespace karvex::shooting::InputUtils {

bool Trigger::IsFireDown() {
    return std::ranges::any_of(GameplayKey::Fire, Input::KeyDown);
}

bool Trigger::IsFireUp() {
    return std::ranges::any_of(GameplayKey::Fire, Input::KeyUp);
}

// Answers to the release of R or C, not to the press.
bool Trigger::IsReloading() {
    return std::ranges::any_of(GameplayKey::Reload, Input::KeyUp);
}

bool Zoom::IsZoomingIn() {
    return std::ranges::any_of(GameplayKey::ZoomIn, Input::KeyDown);
}

bool Zoom::IsZoomingOut() {
    return std::ranges::any_of(GameplayKey::ZoomOut, Input::KeyDown);
}

bool Zoom::HasToggledZoom() {
    return false;
}

bool Menu::Exit() {
    return std::ranges::any_of(MenuKey::Exit, Input::KeyDown);
}

// Space is also a fire key, so its release satisfies both this and `Trigger::IsFireUp`.
bool Menu::Accept() {
    return std::ranges::any_of(MenuKey::Accept, Input::KeyUp);
}

void Menu::ShowMouse() {}

void Menu::HideMouse() {}

}  // namespace karvex::shooting::InputUtils
