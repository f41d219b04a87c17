#pragma once

#include "base/signal.h"
#include "engine/scene/scene_object.h"

namespace karvex::shooting {

/// The replay of the winning shot.
// TODO(shooting): the bullet's flight.
class KillCam : public Component {
public:
    Signal<> Finished;

    Ref<Camera> MainCamera() const;
    void Show(const Ref<Transform>& origin, const Ref<Transform>& target, Vector3 localPoint);
};

}  // namespace karvex::shooting
