#pragma once

#include <vector>

#include "engine/scene/scene_object.h"

namespace karvex::shooting {
class CharacterShooter;
}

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
    /// The player's rifle, which stands where the player does; without one no extra is shown.
    Ref<shooting::CharacterShooter> _character;
    int _numExtras = 0;
};

}  // namespace karvex::world
