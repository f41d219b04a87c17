#pragma once

#include <vector>

#include "engine/render/camera.h"

namespace karvex::graphics {

/// Keeps a base camera's overlays in step with the overlay cameras that are enabled, in order of depth. No scene of
/// ours places one: our renderer draws cameras by depth, and each mission's cameras come and go with the mission, so
/// there is no lasting base camera to stack them on.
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

/// Makes its camera an overlay of the manager's base camera while it is enabled. Placed by nothing of ours, as the
/// manager is not: a camera without a stack draws by its depth.
class OverlayCamera : public Component {
private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    Ref<Camera> _camera;
};

}  // namespace karvex::graphics
