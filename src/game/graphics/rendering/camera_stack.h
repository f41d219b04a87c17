#pragma once

#include <vector>

#include "engine/render/camera.h"

namespace karvex::graphics {

/// Keeps a base camera's overlays in step with the overlay cameras that are enabled, in order of depth.
class CameraStackManager : public Component {
public:
    static const Ref<CameraStackManager>& Instance();
    static void ReorderCameraStack(std::vector<Ref<Camera>>& stack);

    void Describe(Fields& fields) override;

    void AddOverlayCamera(Camera& camera);
    void RemoveOverlayCamera(Camera& camera);

    Ref<Camera> BaseCamera;

private:
    void OnCreate() override;
};

/// Makes its camera an overlay of the manager's base camera while it is enabled.
class OverlayCamera : public Component {
private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    Ref<Camera> _camera;
};

}  // namespace karvex::graphics
