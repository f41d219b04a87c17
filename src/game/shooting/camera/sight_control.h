#pragma once

#include "engine/scene/component.h"

namespace karvex::shooting {

/// The scope's reticle.
// TODO(shooting): marks, readouts and the shot's offset.
class SightControl : public Component {
public:
    void UpdateSight();
    void SetWind(float wind);
    void SetShowHelper(bool show);
};

}  // namespace karvex::shooting
