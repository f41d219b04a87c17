#pragma once

#include <string>

#include "engine/animation/clip_player.h"
#include "game/world/movement/movement.h"

namespace karvex::world {

/// Moves its object by the default clip of its clip player.
class PersonAnimation : public Movement {
public:
    void Describe(Fields& fields) override;

    void Enable() override;
    void Disable() override;

private:
    void OnCreate() override;
    void OnLateUpdate() override;

    /// The clip that gets the speed and the wrap mode.
    std::string _animationName;
    float _playbackSpeed = 1;
    ClipWrap _wrapMode = ClipWrap::Once;
    /// Turns the object the way it moves.
    bool _overrideRotation = false;
    float _rotationSpeed = 5;

    /// The object's own clip player.
    Ref<ClipPlayer> _player;
    Vector3 _lastPosition;
};

}  // namespace karvex::world
