#include "game/graphics/rendering/world_to_texture.h"

#include <algorithm>
#include <list>

#include "base/errors.h"
#include "engine/render/graphics.h"
#include "engine/render/light.h"
#include "engine/render/pipeline/render_world.h"
#include "engine/scene/global.h"

namespace karvex::graphics::WorldToTextureFramework {
namespace {

constexpr int DepthBits = 16;

/// Made with its texture, and available.
struct AllocatedRenderTexture {
    bool IsAvailable = true;
    RenderTexture Texture{RenderTexturePool::width, RenderTexturePool::height, DepthBits, RenderTexturePool::format};
};

// The pool's textures and the factory's worlds, in making order. They are kept with the engine rather than for the
// process, so that an engine started anew (a test's) has none; lists, because what they hold is lent out by reference
// and never moves.
Global<std::list<AllocatedRenderTexture>> allocatedTextures;
Global<std::list<WorldContainer>> worldContainers;

}  // namespace

KARVEX_COMPONENT(WorldContainerRenderer);

RenderTexture& RenderTexturePool::Get() {
    const auto found = std::ranges::find_if(*allocatedTextures, &AllocatedRenderTexture::IsAvailable);
    if (found == allocatedTextures->end()) return AllocateNew();
    found->IsAvailable = false;
    return found->Texture;
}

RenderTexture& RenderTexturePool::AllocateNew() {
    CheckIfDeviceSupportsRenderTextureFormat();
    AllocatedRenderTexture& allocated = allocatedTextures->emplace_back();
    allocated.IsAvailable = false;
    return allocated.Texture;
}

void RenderTexturePool::Release(const RenderTexture& texture) {
    for (AllocatedRenderTexture& entry : *allocatedTextures) {
        if (&entry.Texture == &texture) entry.IsAvailable = true;
    }
}

// Every OpenGL ES 3 device draws into 8-bit RGBA; what one may lack is a texture of the pool's size.
void RenderTexturePool::CheckIfDeviceSupportsRenderTextureFormat() {
    if (Graphics::IsAvailable() && Graphics::Info().maxTextureSize < width)
        throw NotSupportedError("Device does not support " + EnumName(format));
}

WorldContainer::WorldContainer(Vector3 position) : _containerRoot(&SceneObject::Create("WorldContainerRoot")) {
    Transform& root = _containerRoot->GetTransform();
    root.SetPosition(position);
    _sceneObjectsRoot = &SceneObject::Create("Objects", root).GetTransform();
    _camera = &SceneObject::Create("WorldCamera", root).AddComponent<karvex::Camera>();
    _camera->SetEnabled(false);
    _camera->backgroundColor = Color::Clear;
    _camera->depth = 1;
}

void WorldContainer::SetWorldCameraDescriptor(const WorldCameraDescriptor& descriptor) {
    _camera->farClipPlane = descriptor.FarClipPlane;
    _camera->fieldOfView = descriptor.FieldOfView;
}

void WorldContainer::UnbindRenderTexture() {
    if (_camera) _camera->targetTexture.Reset();
}

void WorldContainer::SetTransparentBackground(bool transparent) {
    _camera->clearMode = transparent ? ClearMode::Color : ClearMode::Sky;
    _camera->backgroundColor = Color::Clear;
}

void WorldContainer::AddSceneObject(SceneObject& object, bool positionRelativeToWorldRoot) {
    Transform& transform = object.GetTransform();
    if (positionRelativeToWorldRoot) transform.SetPosition(_sceneObjectsRoot->Position() + transform.Position());
    transform.SetParent(_sceneObjectsRoot);
    OnObjectAdded(object);
}

void WorldContainer::AddSceneObjects(const std::vector<Ref<SceneObject>>& objects, bool positionRelativeToWorldRoot) {
    for (const Ref<SceneObject>& object : objects) AddSceneObject(*object, positionRelativeToWorldRoot);
}

void WorldContainer::ClearWorld() {
    if (!_sceneObjectsRoot) return;
    for (const Ref<Transform>& child : _sceneObjectsRoot->Children()) {
        if (!child) continue;
        OnObjectWillBeRemove(child->GetSceneObject());
        Destroy(child->GetSceneObject());
    }
}

void WorldContainer::Dispose() {
    ClearWorld();
    UnbindRenderTexture();
    // The next borrower finds the camera where a new world has it, seeing every layer: a booth that narrowed the
    // layers for a low quality would otherwise hide the default layer, on which a weapon's model lies, from the next.
    if (!_camera) return;
    _camera->cullingMask = LayerMask::Everything();
    _camera->GetTransform().SetLocalPosition(Vector3::Zero);
    _camera->GetTransform().SetLocalRotation(Quaternion::Identity);
}

void WorldContainerRenderer::SetWorldContainer(WorldContainer& container) {
    _renderedContainer = &container;
    for (const Ref<Light>& light : container.SceneObjectsRoot()->GetComponentsInChildren<Light>())
        OnObjectAdded(light->GetSceneObject());
    container.OnObjectAdded.Subscribe(this, &WorldContainerRenderer::OnObjectAdded);
    container.OnObjectWillBeRemove.Subscribe(this, &WorldContainerRenderer::OnObjectWillBeRemove);
}

void WorldContainerRenderer::OnCreate() {
    GetSceneObject().KeepAcrossScenes();
    Graphics::FrameStarting().Subscribe(this, &WorldContainerRenderer::Render);
}

void WorldContainerRenderer::OnDestroy() {
    if (!_renderedContainer) return;
    _renderedContainer->OnObjectAdded.Unsubscribe(this, &WorldContainerRenderer::OnObjectAdded);
    _renderedContainer->OnObjectWillBeRemove.Unsubscribe(this, &WorldContainerRenderer::OnObjectWillBeRemove);
}

void WorldContainerRenderer::OnObjectAdded(SceneObject& object) {
    if (object.GetComponent<Light>() && std::ranges::find(_lightObjects, Ref(&object)) == _lightObjects.end())
        _lightObjects.emplace_back(&object);
}

void WorldContainerRenderer::OnObjectWillBeRemove(SceneObject& object) {
    std::erase(_lightObjects, &object);
}

void WorldContainerRenderer::Render() {
    if (!_renderedContainer || !_renderedContainer->IsBusy()) return;
    // The scene's lights would add to the world's own and wash out what it shows, so they step aside meanwhile.
    std::vector<Ref<Light>> sceneLights;
    for (Light* light : RenderWorld::Get().lights) {
        if (std::ranges::find(_lightObjects, Ref(&light->GetSceneObject())) == _lightObjects.end())
            sceneLights.emplace_back(light);
    }
    for (const Ref<Light>& light : sceneLights) light->SetEnabled(false);
    SwitchLights(true);
    _renderedContainer->Render();
    SwitchLights(false);
    for (const Ref<Light>& light : sceneLights) {
        if (light) light->SetEnabled(true);
    }
}

void WorldContainerRenderer::SwitchLights(bool on) {
    for (const Ref<SceneObject>& light : _lightObjects) {
        if (light) light->SetActive(on);
    }
}

Rect WorldToTextureHandler::GetCroppedUvToKeepAspectRatio(float textureAspectRatio) {
    if (textureAspectRatio < 1) return {(1 - textureAspectRatio) / 2, 0, textureAspectRatio, 1};
    return {0, (1 - 1 / textureAspectRatio) / 2, 1, 1 / textureAspectRatio};
}

void WorldToTextureHandler::Dispose() {
    DisposeWorld();
    DisposeTexture();
}

void WorldToTextureHandler::DisposeWorld() {
    if (_world) _world->Dispose();
    _world.Reset();
}

void WorldToTextureHandler::DisposeTexture() {
    if (_texture) RenderTexturePool::Release(*_texture);
    _texture.Reset();
}

std::unique_ptr<WorldToTextureHandler> WorldToTextureFactory::GetWorldToTextureHandler(
    const std::vector<Ref<SceneObject>>& objects, const WorldCameraDescriptor& descriptor,
    bool useTransparentBackground) {
    RenderTexture& texture = RenderTexturePool::Get();
    WorldContainer& world = GetOrCreateWorld();
    // The handler is made before the world is set up rather than after, so that a failure on the way hands world and
    // texture back as the handler goes.
    auto handler = std::make_unique<WorldToTextureHandler>(world, texture);
    world.SetWorldCameraDescriptor(descriptor);
    world.AddSceneObjects(objects, true);
    world.BindRenderTexture(texture);
    world.SetTransparentBackground(useTransparentBackground);
    return handler;
}

Vector3 WorldToTextureFactory::GetNewWorldPosition() {
    return {worldStartPosition + offsetByWorld * static_cast<float>(worldContainers->size()), worldHeight, 0};
}

WorldContainer& WorldToTextureFactory::CreateWorld() {
    WorldContainer& world = worldContainers->emplace_back(GetNewWorldPosition());
    world.ContainerRoot()->AddComponent<WorldContainerRenderer>().SetWorldContainer(world);
    return world;
}

WorldContainer* WorldToTextureFactory::GetAvailableWorld() {
    const auto found = std::ranges::find_if(
        *worldContainers, [](const WorldContainer& world) { return world.Camera() && !world.IsBusy(); });
    return found == worldContainers->end() ? nullptr : &*found;
}

WorldContainer& WorldToTextureFactory::GetOrCreateWorld() {
    WorldContainer* world = GetAvailableWorld();
    return world ? *world : CreateWorld();
}

}  // namespace karvex::graphics::WorldToTextureFramework
