#pragma once

#include <memory>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/scene/global.h"

namespace karvex::graphics {

/// On a second camera: draws the glow colours of what can glow, and publishes that picture sharp and blurred.
class GlowPrePass : public PostEffect {
public:
    void OnRenderImage(RenderTexture& source, RenderTexture& destination) override;

private:
    void OnEnable() override;

    /// The glow's pictures, sharp and blurred at half size, shared by the whole run; each pre-pass that is enabled
    /// makes new ones.
    static Global<std::unique_ptr<RenderTexture>> PrePass;
    static Global<std::unique_ptr<RenderTexture>> Blurred;

    Material _blurMat;
};

/// On the main camera: adds the halo that the blurred glow has beyond the sharp one.
class GlowComposite : public PostEffect {
public:
    void Describe(Fields& fields) override;
    void OnRenderImage(RenderTexture& source, RenderTexture& destination) override;

    float Intensity = 2;

private:
    void OnEnable() override;

    Material _compositeMat;
};

/// Fades the glow of its object and children in and out. It is enabled only while fading.
class GlowObject : public Component {
public:
    void Describe(Fields& fields) override;

    void Activate();
    void Deactivate();

    Color GlowColor;
    /// The share of the remaining way that it goes in a second.
    float LerpFactor = 10;

private:
    void OnCreate() override;
    void OnUpdate() override;

    std::vector<Ref<Material>> _materials;
    Color _currentColor = Color::Clear;
    Color _targetColor = Color::Clear;
};

/// Makes its object glow while the pointer is over its collider. No screen of ours places it: on a phone there is no
/// pointer that hovers over an object.
class MouseGlowActivator : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnUpdate() override;
    bool IsPointedAt() const;

    Ref<GlowObject> _glow;
    bool _pointedAt = false;
};

}  // namespace karvex::graphics
