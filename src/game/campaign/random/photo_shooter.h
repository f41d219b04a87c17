#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace karvex {
class Material;
class RenderTexture;
}  // namespace karvex

namespace karvex::campaign {

/// Photographs a generated mission's target from a random side before the mission starts, for the HUD to show.
class PhotoShooter : public Component {
public:
    PhotoShooter();
    ~PhotoShooter() override;

    void Describe(Fields& fields) override;

    /// Waits for the target's pose to settle, takes the photo, and switches the shooter off.
    Routine TakePhoto();
    /// Stands the camera in front of the target, turned to one side by up to `_yaw`.
    void SetupCamera();

    RenderTexture* Photo() const { return _tex.get(); }
    const Ref<Material>& PhotoMaterial() const { return _photoMat; }

private:
    /// Draws the target into the photo, when there is a device to draw with.
    void Develop();

    Ref<Camera> _photoCamNoFx;
    float _distance = 2;
    float _height = 1.6F;
    float _yaw = 30;
    float _pitch = 0;
    Vector2 _textureSize{256, 256};
    Ref<SceneObject> _output;
    std::vector<std::string> _poseList;
    bool _hitablePhoto = false;

    Ref<Transform> _target;
    std::unique_ptr<RenderTexture> _tex;
    Ref<Material> _photoMat;
};

}  // namespace karvex::campaign
