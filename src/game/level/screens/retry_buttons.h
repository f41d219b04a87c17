#pragma once

#include "engine/scene/scene_object.h"

namespace karvex {
class Button;
class Label;
}  // namespace karvex

namespace karvex::level {

/// True while the opening missions keep the player out of the menus.
bool IsTutorialBlockingMenus();

/// The two forms of a window's Retry: with its price in energy, and free during the opening missions.
class RetryButtons {
public:
    void Describe(Fields& fields);
    void Update() const;

private:
    Ref<Button> _retryButton;
    /// The price on the paid button: the level's energy cost, which its template cannot know, so the window writes it
    /// whenever it chooses the button.
    Ref<Label> _retryCost;
    Ref<Button> _retryButtonNoEnergy;
};

}  // namespace karvex::level
