/*
 * Draws a whole frame: the cameras by depth, then the widget batches with sorted cameras and
 * screen space renderers in between. `DrawCamera` announces a camera, draws its scene directly or
 * through post effects, and then goes through its overlay stack. `_view` and `_list` are shared by
 * all cameras, so each must be set up and drawn before the next. Callbacks run between the steps
 * and may destroy objects, which is why cameras are held as `Ref` and tested again after them.
 */
#include "engine/render/pipeline/frame.h"

#include <algorithm>
#include <functional>
#include <limits>

#include "base/log.h"
#include "engine/device/screen.h"
#include "engine/render/camera.h"
#include "engine/render/gl/device.h"
#include "engine/render/lod_group.h"
#include "engine/render/pipeline/render_world.h"
#include "engine/render/render_settings.h"
#include "engine/scene/global.h"
#include "engine/scene/scene_object.h"

namespace karvex {
namespace {

const PropertyId MainTextureId("_MainTex"), TexelSizeId("_MainTex_TexelSize"), ScreenSizeId("_ScreenSize");
constexpr int DepthBits = 24;
constexpr Rect WholeTarget{0, 0, 1, 1};

Global<Frame> frame;

gl::Device& Device() {
    return *gl::Device::Current();
}

// Such cameras draw over what the target already holds, so its colour must be neither cleared nor
// lost on the way through effects.
bool KeepsPicture(const Camera& camera) {
    return camera.isOverlay || camera.clearMode == ClearMode::Depth || camera.clearMode == ClearMode::Nothing;
}

Replacement ReplacementOf(const Camera& camera) {
    return {camera.replacementShader.Get(), camera.replacementTag, camera.overrideMaterial.Get()};
}

// Turns a viewport in shares of the target into pixels, cut off at the edges: from 0.5 with a
// width of 1 on a target 800 wide, it covers 400 to 800.
Rect AreaIn(const Texture& target, const Rect& viewport) {
    const Rect shown = viewport.Intersection(WholeTarget);
    const Vector2 size{static_cast<float>(target.Width()), static_cast<float>(target.Height())};
    return Rect::FromMinMax(Vector2::Scale(shown.Min(), size), Vector2::Scale(shown.Max(), size));
}

}  // namespace

Frame::Frame()
    : _skyMaterial(Shader::Find("Sky")),
      _copyMaterial(Shader::Find("Hidden/Copy")),
      _widgetMaterial(Shader::Find("Widget")) {
    // Corners at -1 and 1, the limits of clip space, cover the whole target. Both copies and the
    // sky use this quad.
    _coverAll.AddQuad({.position = {-1, -1}, .uv = {0, 0}}, {.position = {-1, 1}, .uv = {0, 1}},
                      {.position = {1, 1}, .uv = {1, 1}}, {.position = {1, -1}, .uv = {1, 0}});
    _coverAll.Apply();
}

Frame& Frame::Get() {
    return *frame;
}

void Frame::Draw() {
    // Emptied before the frame is announced, so batches submitted in response to the announcement
    // count for this frame.
    _batches.clear();
    Log::Catching([] { Graphics::FrameStarting()(); });

    RenderWorld& world = RenderWorld::Get();
    world.Refresh();
    world.ListCamerasByDepth(_cameras);
    Device().SetTarget(ScreenTarget());
    // Parts of the screen that no camera covers stay black.
    Device().Clear(Color::Black, true);
    for (const Ref<Camera>& camera : _cameras) {
        // Overlay cameras are drawn with the camera whose stack lists them, and the sorted ones in
        // `DrawWidgets`.
        if (camera && !camera->isOverlay && !camera->sortsWithWidgets) DrawCamera(camera);
    }
    DrawWidgets();
    // Must come last, when every camera has marked what it saw.
    world.AnnounceVisibility();
}

void Frame::DrawOnRequest(Camera& camera) {
    RenderWorld::Get().Refresh();
    DrawCamera(&camera);
}

// Keeps the batches sorted, as `DrawBatchesUpTo` needs. A new batch goes behind those of equal
// order, so these are drawn as submitted: a 0 added to 0, 0, 5 lands in third place.
void Frame::Submit(const ScreenBatch& batch) {
    if (batch.mesh)
        _batches.insert(std::ranges::upper_bound(_batches, batch.sortingOrder, {}, &ScreenBatch::sortingOrder), batch);
}

// Without a material it makes a plain copy.
void Frame::Blit(const Texture& source, RenderTexture& destination, const Material* material, int pass,
                 std::optional<Rect> area) {
    if (!material) material = &_copyMaterial;
    const Vector2 size{static_cast<float>(source.Width()), static_cast<float>(source.Height())};
    _sourceValues.Clear();
    _sourceValues.SetTexture(MainTextureId, const_cast<Texture*>(&source));
    // One pixel's share of the texture, then its size: 200 by 100 gives 0.005, 0.01, 200, 100.
    _sourceValues.SetVector(TexelSizeId, {1 / size.x, 1 / size.y, size.x, size.y});
    Device().SetTarget(destination, area);
    Device().Draw({.mesh = &_coverAll,
                   .range = _coverAll.GetSubMesh(0),
                   .shader = &material->GetShader(),
                   .pass = pass,
                   .state = {material->State().blend, CullMode::Off, false, false},
                   .values = {{&_sourceValues, material, &Shader::Globals()}}});
}

// Replaces the target when the screen's size or sample count changes, which ends the life of the
// old one. `Draw` calls it first, so the widget methods can use `_screen` directly.
RenderTexture& Frame::ScreenTarget() {
    const int samples = QualityLevels::ScreenSamples();
    if (!_screen || _screen->Width() != Screen::Width() || _screen->Height() != Screen::Height() ||
        _screen->Samples() != samples) {
        _screen =
            std::make_unique<RenderTexture>(Screen::Width(), Screen::Height(), DepthBits, TextureFormat::Rgba, samples);
    }
    return *_screen;
}

void Frame::DrawCamera(const Ref<Camera>& camera, RenderTexture* baseTarget) {
    if (!Announce(camera)) return;
    // An overlay draws into the target of its base camera, even if it has a texture of its own.
    RenderTexture& target = baseTarget ? *baseTarget : camera->targetTexture ? *camera->targetTexture : ScreenTarget();
    const Rect area = AreaIn(target, camera->viewport);
    if (area.width < 1 || area.height < 1) return;

    std::vector<Ref<PostEffect>> effects = camera->GetComponents<PostEffect>();
    std::erase_if(effects, [](const Ref<PostEffect>& effect) { return !effect->IsActiveAndEnabled(); });
    // The pipeline's render scale applies only to base cameras that draw a sky on the screen.
    float scale = &target == _screen.get() && camera->clearMode == ClearMode::Sky && !camera->isOverlay
                      ? RenderPipeline::Active().renderScale
                      : 1;
    for (const Ref<PostEffect>& effect : effects)
        scale = std::min(scale, 1 / static_cast<float>(std::max(effect->Downscale(), 1)));
    // A reduced scale needs the intermediate picture even without effects.
    if (effects.empty() && scale == 1) {
        DrawScene(*camera, target, area);
    } else {
        DrawThroughEffects(*camera, target, effects, scale);
    }
    if (camera) camera->GetSceneObject().ForEachComponent(std::mem_fn(&Component::OnPostRender));

    // The condition is evaluated anew each time round, as drawing an overlay can destroy the
    // camera or change its stack. Overlays arrive with a base target and so don't follow stacks of
    // their own, which rules out endless recursion.
    for (std::size_t index = 0; camera && !baseTarget && index < camera->overlayStack.size(); ++index) {
        const Ref<Camera> overlay = camera->overlayStack[index];
        if (overlay && overlay->IsActiveAndEnabled()) DrawCamera(overlay, &target);
    }
}

// Returns false if one of the callbacks destroyed the camera, which the caller must then not
// touch.
bool Frame::Announce(const Ref<Camera>& camera) {
    Log::Catching([&] { Camera::BeforeAnyDraws()(*camera); });
    if (camera) camera->GetSceneObject().ForEachComponent(std::mem_fn(&Component::OnPreCull));
    if (camera) camera->GetSceneObject().ForEachComponent(std::mem_fn(&Component::OnPreRender));
    return camera != nullptr;
}

void Frame::DrawThroughEffects(Camera& camera, RenderTexture& target, const std::vector<Ref<PostEffect>>& effects,
                               float scale) {
    const Rect area = AreaIn(target, camera.viewport);
    // The small addition makes up for rounding, so that 99.999 becomes 100 pixels and not 99.
    const auto scaled = [&](float pixels) { return std::max(static_cast<int>(pixels * scale + 0.01F), 1); };
    RenderTexture* picture =
        &RenderTexture::GetTemporary(scaled(area.width), scaled(area.height), DepthBits, target.Samples());
    if (KeepsPicture(camera)) Blit(target, *picture, nullptr, 0);
    DrawScene(camera, *picture, {});

    const bool fillsTarget = camera.viewport == WholeTarget;
    // Each effect reads the current picture and writes the next. The last writes straight to the
    // target if the viewport fills it; otherwise its result is copied into the area below.
    for (const Ref<PostEffect>& effect : effects) {
        RenderTexture* next = fillsTarget && effect == effects.back()
                                  ? &target
                                  : &RenderTexture::GetTemporary(picture->Width(), picture->Height());
        // An effect that fails is replaced by a plain copy, so the chain goes on with a valid
        // picture.
        if (!Log::Catching([&] { effect->OnRenderImage(*picture, *next); })) Blit(*picture, *next, nullptr, 0);
        RenderTexture::ReleaseTemporary(*std::exchange(picture, next));
    }
    if (picture == &target) return;
    // Without effects the loop is skipped, and this copy alone brings the scaled picture to the
    // size of the area.
    Blit(*picture, target, nullptr, 0, area);
    RenderTexture::ReleaseTemporary(*picture);
}

void Frame::SetUpView(const Camera& camera) {
    // Detail levels depend on the camera and must be chosen before `Collect` asks which renderers
    // are shown.
    for (LodGroup* group : RenderWorld::Get().lodGroups) group->Select(camera);
    _view.SetMatrices(camera.ViewMatrix(), camera.ProjectionMatrix());
    _view.SetSurroundings(camera.cullingMask);
}

void Frame::DrawScene(const Camera& camera, RenderTexture& target, std::optional<Rect> area) {
    SetUpView(camera);
    const bool keepsPicture = KeepsPicture(camera);
    const Replacement replacement = ReplacementOf(camera);
    // Cameras that draw over an existing picture or with replacements get no shadow pass of their
    // own.
    if (camera.renderShadows && !keepsPicture && !replacement.shader && !replacement.material)
        _shadows.Draw(camera, _view);

    Device().SetTarget(target, area);
    // A camera that keeps the picture clears at most the depth, and with `ClearMode::Nothing` not
    // even that.
    Device().Clear(keepsPicture ? std::nullopt : std::optional(camera.backgroundColor),
                   camera.clearMode != ClearMode::Nothing);
    _view.values.SetVector(ScreenSizeId, {static_cast<float>(target.Width()), static_cast<float>(target.Height())});
    _list.Collect(camera, _view, replacement);
    const std::span<const DrawItem> items = _list.Items();
    // Relies on the order from `Collect`, with all opaque items in front.
    const auto firstBlended = std::ranges::partition_point(items, &DrawItem::IsOpaque);
    _list.Draw({items.begin(), firstBlended}, _view);
    // The sky follows the opaque items and precedes the blended ones, which need it behind them to
    // blend with.
    if (!keepsPicture && camera.clearMode == ClearMode::Sky) DrawSky(_view);
    _list.Draw({firstBlended, items.end()}, _view);
}

void Frame::DrawSky(const View& view) {
    const Ref<Material>& chosen = RenderSettings::Current().sky;
    const Material& sky = chosen ? *chosen : _skyMaterial;
    // Writes no depth, so it can't hide the blended items that follow.
    Device().Draw({.mesh = &_coverAll,
                   .range = _coverAll.GetSubMesh(0),
                   .shader = &sky.GetShader(),
                   .state = {.cull = CullMode::Off, .depthWrite = false},
                   .values = {{&sky, &view.values, &Shader::Globals()}}});
}

void Frame::DrawWidgets() {
    RenderTexture& screen = ScreenTarget();
    const Vector2 size{static_cast<float>(screen.Width()), static_cast<float>(screen.Height())};
    // One unit is one pixel. Widgets have a view of their own, so drawing batches between a
    // camera's items leaves `_view` intact.
    _screenView.SetMatrices(Matrix4::Identity, Matrix4::Orthographic(0, size.x, 0, size.y, -1e6F, 1e6F));
    _screenView.values.SetVector(ScreenSizeId, {size.x, size.y});
    // The position in `_batches`, shared by all passes below; a batch that one pass has drawn
    // isn't drawn again by the next.
    _batchesDrawn = 0;

    for (const Ref<Camera>& camera : _cameras) {
        if (!camera || !camera->sortsWithWidgets || !Announce(camera)) continue;
        SetUpView(*camera);
        DrawAmongWidgets(*camera, ReplacementOf(*camera));
    }
    if (std::ranges::any_of(RenderWorld::Get().LooseRenderers(), &Renderer::screenSpace)) {
        constexpr float Depth = 2000;
        _view.SetMatrices(Matrix4::Identity, Matrix4::Orthographic(0, size.x, 0, size.y, -Depth, Depth));
        _view.SetSurroundings(LayerMask::Everything());
        _view.DisableFog();
        DrawAmongWidgets(ScreenCamera(), {.screenSpace = true});
    }
    // Draws what is left, which is every batch if nothing was sorted among them.
    DrawBatchesUpTo(std::numeric_limits<int>::max());
}

void Frame::DrawAmongWidgets(const Camera& camera, const Replacement& replacement) {
    const Rect area = AreaIn(*_screen, camera.viewport);
    _list.Collect(camera, _view, replacement);
    _list.SortByOrder();
    Device().SetTarget(*_screen, area);
    // Clears only the depth, so that these items lie over the finished picture whatever depth it
    // left.
    if (!_list.Items().empty()) Device().Clear({}, true);
    // Takes the items one sorting order at a time, after the batches of the same or a lower order.
    // Batches 0, 1, 3 and items 1, 4 are drawn as batches 0 and 1, items 1, batch 3, items 4.
    for (std::span<const DrawItem> items = _list.Items(); !items.empty();) {
        const int order = items.front().sortingOrder;
        const auto end = std::ranges::upper_bound(items, order, {}, &DrawItem::sortingOrder);
        DrawBatchesUpTo(order);
        // `DrawBatchesUpTo` has switched to the whole screen, so the camera's area must be set
        // again.
        Device().SetTarget(*_screen, area);
        _list.Draw({items.begin(), end}, _view);
        items = {end, items.end()};
    }
}

// Made at first use. It supplies the viewport and culling mask for screen space renderers, and
// stays disabled because it is only drawn with explicitly.
Camera& Frame::ScreenCamera() {
    if (_screenCamera) return *_screenCamera;
    SceneObject& object = SceneObject::Create("ScreenCamera");
    object.SetHidden(true);
    _screenCamera = &object.AddComponent<Camera>();
    _screenCamera->SetEnabled(false);
    _screenCamera->orthographic = true;
    return *_screenCamera;
}

void Frame::DrawBatchesUpTo(int sortingOrder) {
    Device().SetTarget(*_screen);
    for (; _batchesDrawn < _batches.size() && _batches[_batchesDrawn].sortingOrder <= sortingOrder; ++_batchesDrawn) {
        const ScreenBatch& batch = _batches[_batchesDrawn];
        const Material& material = batch.material ? *batch.material : _widgetMaterial;
        const BlendMode blend = material.State().blend;
        _sourceValues.Clear();
        if (batch.texture) _sourceValues.SetTexture(MainTextureId, const_cast<Texture*>(batch.texture));
        Device().SetClip(batch.clip);
        // Opaque materials are blended by alpha here, so that widget textures keep their
        // transparent parts.
        Device().Draw({.mesh = batch.mesh,
                       .range = batch.range,
                       .shader = &material.GetShader(),
                       .state = {blend == BlendMode::Opaque ? BlendMode::Alpha : blend, CullMode::Off, false, false},
                       .values = {{&_sourceValues, &material, &_screenView.values, &Shader::Globals()}}});
    }
}

}  // namespace karvex
