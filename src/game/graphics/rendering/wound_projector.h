#pragma once

#include <vector>

#include "engine/render/material.h"
#include "engine/scene/scene_object.h"

namespace karvex::graphics {

/// Projects a wound, along its own -Z axis, onto a character's materials for as long as it exists. There is no scene
/// editor here, so its frustum is never drawn.
class WoundProjector : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;
    /// Adds the target's materials of the target shader to those already listed.
    void findTargetMaterials();

    float _near = 0.1F;
    float _far = 10;
    float _fov = 35;
    float _aspect = 1;
    std::vector<Ref<Material>> _matchingMaterials;
    Ref<Texture> _tex;
    Ref<Shader> _targetShader;
    /// The last one handed to the materials; all zeros until the first. Worked out anew in each frame, so no scene
    /// sets it.
    Matrix4 _projectionMat{{}};

public:
    /// Set by whoever spawns the effect, before it starts.
    Ref<SceneObject> targetObject;
};

}  // namespace karvex::graphics
