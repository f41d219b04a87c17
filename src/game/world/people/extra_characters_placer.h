#pragma once

#include <vector>

#include "engine/scene/scene_object.h"

namespace karvex::world {

/// Activates as many of a scene's extras, among those in front of the player, as the graphics quality allows.
class ExtraCharactersPlacer : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnStart() override;

    std::vector<Ref<Transform>> _extras;
    int _maxExtras = 20;
    int _maxDistance = 0;
    /// Where the player stands: the mission's character shooter, or in a scene without a level the object tagged as
    /// the player.
    Ref<Transform> _character;
    int _numExtras = 0;
};

}  // namespace karvex::world
