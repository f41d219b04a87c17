#pragma once

#include "engine/scene/component.h"

namespace karvex {
class Camera;
}

namespace karvex::ui {

/// Scales a unit-sized object to span its orthographic camera's view height in the widget root's units, at the
/// screen's aspect ratio.
class AspectRatioResizer : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnEnable() override;

    Ref<Camera> _camera;
};

}  // namespace karvex::ui
