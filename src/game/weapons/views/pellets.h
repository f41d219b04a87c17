#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "framework/core/utils/number_utils.h"

namespace karvex::weapons {

/// A charge of shot that flies apart, as the kill cam shows it.
class Pellets : public Component {
public:
    void Describe(Fields& fields) override;

    /// Lets them start to spread.
    void Enable() { _running = true; }

private:
    void OnStart() override;
    void OnUpdate() override;

    /// One of the pellets, of which the others are copies.
    Ref<SceneObject> _pellet;
    float _quantity = 0;
    core::KarvexUtils::Range _expandSpeed;
    float _startRadius = 0;
    float _startDelay = 0;

    std::vector<Ref<Transform>> _pellets;
    float _timer = 0;
    bool _running = false;
};

}  // namespace karvex::weapons
