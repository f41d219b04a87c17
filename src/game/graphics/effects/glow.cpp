/*
 * Makes objects glow in two camera stages that meet in global shader textures. The pre-pass draws
 * its camera's view with a replacement shader into one texture and keeps a half-size blurred copy
 * of it; the composite later runs the main camera's picture through its own material. How strongly
 * an object glows is decided apart from both: its fade writes a colour into its materials, sleeps
 * when it arrives, and is woken by a change of target. The mouse activator requests such a change
 * when the pointer enters or leaves.
 */
#include "game/graphics/effects/glow.h"

#include "engine/scene/global.h"

#include <utility>

#include "engine/device/screen.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/graphics.h"
#include "engine/render/renderer.h"
#include "engine/scene/time.h"

namespace karvex::graphics {
namespace {

const PropertyId GlowColorId("_GlowColor"), IntensityId("_Intensity");
constexpr int PrePassSamples = 8;
constexpr int BlurRounds = 4;
constexpr float BlurTexels = 1.5F;

}  // namespace

Global<std::unique_ptr<RenderTexture>> GlowPrePass::PrePass;
Global<std::unique_ptr<RenderTexture>> GlowPrePass::Blurred;

KARVEX_COMPONENT(GlowPrePass);
KARVEX_COMPONENT(GlowComposite);
KARVEX_COMPONENT(GlowObject);
KARVEX_COMPONENT(MouseGlowActivator);

void GlowPrePass::OnRenderImage(RenderTexture& source, RenderTexture& destination) {
    RenderTexture& blurred = **Blurred;
    Graphics::Blit(source, destination);
    Graphics::Clear(blurred, Color::Clear);
    Graphics::Blit(source, blurred);
    for (int round = 0; round < BlurRounds; ++round) {
        RenderTexture& halfway = RenderTexture::GetTemporary(blurred.Width(), blurred.Height());
        // Each round goes out to a second texture and back, as a blit must not write the texture
        // it reads. The result thus ends in the texture that the shaders were given.
        Graphics::Blit(blurred, halfway, &_blurMat, 0);
        Graphics::Blit(halfway, blurred, &_blurMat, 1);
        RenderTexture::ReleaseTemporary(halfway);
    }
}

void GlowPrePass::OnEnable() {
    Camera& camera = *GetComponent<Camera>();
    // The glow must lie where the main camera's picture has the object: the pre-pass takes that picture's size.
    const int width = camera.targetTexture ? camera.targetTexture->Width() : Screen::Width();
    // The size is read before new textures are made: a camera enabled earlier still targets the
    // old pre-pass, which the assignment below frees.
    const int height = camera.targetTexture ? camera.targetTexture->Height() : Screen::Height();
    *PrePass = std::make_unique<RenderTexture>(width, height, 24, TextureFormat::Rgba, PrePassSamples);
    *Blurred = std::make_unique<RenderTexture>(width >> 1, height >> 1, 0);
    // The camera and the shader globals hold plain pointers, so each must be set again whenever
    // the textures are replaced.
    camera.targetTexture = PrePass->get();
    camera.replacementShader = &Shader::Find("Hidden/GlowReplace");
    camera.replacementTag = "Glowable";
    Shader::Globals().SetTexture("_GlowPrePassTex", PrePass->get());
    Shader::Globals().SetTexture("_GlowBlurredTex", Blurred->get());
    _blurMat.SetShader(&Shader::Find("Hidden/Blur"));
    // The step is a share of the blurred picture, not of the screen: a 1920 by 1080 view blurs at
    // 960 by 540, giving 1.5 / 960, about 0.0016, across.
    _blurMat.SetVector("_BlurSize", {BlurTexels / static_cast<float>((*Blurred)->Width()),
                                     BlurTexels / static_cast<float>((*Blurred)->Height())});
}

void GlowComposite::Describe(Fields& fields) {
    fields("Intensity", Intensity);
}

void GlowComposite::OnRenderImage(RenderTexture& source, RenderTexture& destination) {
    _compositeMat.SetFloat(IntensityId, Intensity);
    Graphics::Blit(source, destination, &_compositeMat);
}

void GlowComposite::OnEnable() {
    _compositeMat.SetShader(&Shader::Find("Hidden/GlowComposite"));
}

void GlowObject::Describe(Fields& fields) {
    fields("GlowColor", GlowColor);
    fields("LerpFactor", LerpFactor);
    fields.Method("Activate", &GlowObject::Activate);
    fields.Method("Deactivate", &GlowObject::Deactivate);
}

// Takes the colour as it is now; a later change of GlowColor shows only after another call. A call
// during a fade turns it round from the colour reached so far.
void GlowObject::Activate() {
    _targetColor = GlowColor;
    SetEnabled(true);
}

void GlowObject::Deactivate() {
    _targetColor = Color::Black;
    SetEnabled(true);
}

void GlowObject::OnCreate() {
    // Gathered once, so renderers added to the object later do not glow.
    for (const Ref<Renderer>& renderer : GetComponentsInChildren<Renderer>()) {
        const std::vector<Ref<Material>>& own = renderer->OwnMaterials();
        _materials.insert(_materials.end(), own.begin(), own.end());
    }
}

void GlowObject::OnUpdate() {
    // With a factor of 10 and a frame of 0.016 s, each frame covers 0.16 of what remains.
    _currentColor = Color::Lerp(_currentColor, _targetColor, Time::DeltaTime() * LerpFactor);
    // The fade only ever approaches its end, and stalls a rounding error short of it.
    if (Color32::From(_currentColor) == Color32::From(_targetColor)) _currentColor = _targetColor;
    for (const Ref<Material>& material : _materials) {
        // A child that was destroyed since takes its materials with it.
        if (material) material->SetColor(GlowColorId, _currentColor);
    }
    // Tested after the loop, so that the materials have the exact end colour before updates stop.
    if (_currentColor == _targetColor) SetEnabled(false);
}

void MouseGlowActivator::Describe(Fields& fields) {
    fields.Required("_glow", _glow);
}

void MouseGlowActivator::OnUpdate() {
    const bool pointedAt = IsPointedAt();
    // Only a change passes, since each call would wake the fade again.
    if (std::exchange(_pointedAt, pointedAt) == pointedAt) return;
    if (pointedAt) {
        _glow->Activate();
    } else {
        _glow->Deactivate();
    }
}

// The engine tells no component that the pointer has come over its collider, so the pointer's ray is looked along once
// a frame.
bool MouseGlowActivator::IsPointedAt() const {
    const Ref<Camera> camera = Camera::Main();
    if (!camera) return false;
    const std::optional<RaycastHit> hit =
        Physics::Raycast(camera->ScreenPointToRay(Input::Cursor()), camera->farClipPlane);
    // Compares identity, so a hit on another object's collider does not count, even a child's.
    return hit && &hit->collider->GetSceneObject() == &GetSceneObject();
}

}  // namespace karvex::graphics
