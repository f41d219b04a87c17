#pragma once

#include "engine/scene/component.h"

namespace karvex::store {

/// Gives a Premium card the look of the new perks while the game server has them switched on, and the revamped look
/// otherwise. Chosen once, when the card is made.
class NewPerksSetObjects final : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnCreate() override;

    Ref<SceneObject> _revampedUIObject;
    Ref<SceneObject> _newPerksUIObject;
};

}  // namespace karvex::store
