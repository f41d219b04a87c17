#pragma once

#include <memory>
#include <vector>

#include "base/signal.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"

namespace karvex::graphics::WorldToTextureFramework {

/// Square textures that are lent out and never freed.
class RenderTexturePool {
public:
    static constexpr int width = 1024;
    static constexpr int height = 1024;
    /// Eight bits a channel. This engine's texture format names no order of the channels.
    static constexpr TextureFormat format = TextureFormat::Rgba;

    static RenderTexture& Get();
    static RenderTexture& AllocateNew();
    /// A texture that is not the pool's is ignored.
    static void Release(const RenderTexture& texture);
    /// Throws NotSupportedError.
    static void CheckIfDeviceSupportsRenderTextureFormat();
};

struct WorldCameraDescriptor {
    float FarClipPlane = 100;
    float FieldOfView = 60;

    static const WorldCameraDescriptor Default;
};

inline constexpr WorldCameraDescriptor WorldCameraDescriptor::Default{};

/// A world as its borrower sees it: the objects it shows and the camera that shows them.
class IWorldContainer : public Tracked {
public:
    virtual ~IWorldContainer() = default;

    /// Raised with each object that becomes the world's, and with each before it is removed. The world's own fields
    /// would hold them between its root and its objects' node, but an interface here declares no event without its
    /// storage, and a function of the interface could not share the signal's name: so the two stand here, and the
    /// world holds them through its base.
    Signal<SceneObject&> OnObjectAdded;
    Signal<SceneObject&> OnObjectWillBeRemove;

    /// The objects become the world's. With the flag, their positions are taken as offsets from its origin.
    virtual void AddSceneObjects(const std::vector<Ref<SceneObject>>& objects, bool positionRelativeToWorldRoot) = 0;
    virtual const Ref<Transform>& SceneObjectsRoot() const = 0;
    virtual const Ref<karvex::Camera>& Camera() const = 0;
    /// Empties it and makes it available again.
    virtual void Dispose() = 0;
};

/// A few objects far from everything else, with a camera that draws only on request.
class WorldContainer : public IWorldContainer {
public:
    explicit WorldContainer(Vector3 position);

    const Ref<karvex::Camera>& Camera() const override { return _camera; }
    const Ref<SceneObject>& ContainerRoot() const { return _containerRoot; }
    const Ref<Transform>& SceneObjectsRoot() const override { return _sceneObjectsRoot; }
    bool IsBusy() const { return _camera && _camera->targetTexture; }

    void SetWorldCameraDescriptor(const WorldCameraDescriptor& descriptor);
    void BindRenderTexture(RenderTexture& texture) { _camera->targetTexture = &texture; }
    void UnbindRenderTexture();
    void SetTransparentBackground(bool transparent);
    void Render() { _camera->Render(); }

    void AddSceneObject(SceneObject& object, bool positionRelativeToWorldRoot);
    void AddSceneObjects(const std::vector<Ref<SceneObject>>& objects, bool positionRelativeToWorldRoot) override;
    void ClearWorld();
    void Dispose() override;

private:
    Ref<karvex::Camera> _camera;
    Ref<SceneObject> _containerRoot;
    Ref<Transform> _sceneObjectsRoot;
};

/// Draws a busy world in each drawn frame, with the world's lights switched on for just that long, and the
/// scene's set aside: what it shows is lit by its own lights alone. It draws as each frame's drawing starts rather
/// than in an update, as this engine has textures drawn into then, after every update has placed the world's camera.
class WorldContainerRenderer : public Component {
public:
    void SetWorldContainer(WorldContainer& container);

private:
    void OnCreate() override;
    void OnDestroy() override;
    void OnObjectAdded(SceneObject& object);
    void OnObjectWillBeRemove(SceneObject& object);
    void Render();
    void SwitchLights(bool on);

    Ref<WorldContainer> _renderedContainer;
    std::vector<Ref<SceneObject>> _lightObjects;
};

/// Holds a world and its texture until it is disposed of or destroyed.
class WorldToTextureHandler {
public:
    WorldToTextureHandler(IWorldContainer& world, RenderTexture& texture) : _world(&world), _texture(&texture) {}
    ~WorldToTextureHandler() { Dispose(); }
    WorldToTextureHandler(const WorldToTextureHandler&) = delete;
    WorldToTextureHandler& operator=(const WorldToTextureHandler&) = delete;

    const Ref<IWorldContainer>& WorldContainer() const { return _world; }
    const Ref<RenderTexture>& Texture() const { return _texture; }
    /// The part of the square texture that fills a widget of that width over height undistorted.
    static Rect GetCroppedUvToKeepAspectRatio(float textureAspectRatio);

    void Dispose();
    void DisposeWorld();
    void DisposeTexture();

private:
    Ref<IWorldContainer> _world;
    Ref<RenderTexture> _texture;
};

/// Lends out hidden worlds, so that a menu can show models as pictures.
class WorldToTextureFactory {
public:
    static constexpr float worldStartPosition = 1000;
    static constexpr float offsetByWorld = 200;
    /// The worlds are raised this high, clear of a city's ground, which reaches to the horizon: this engine culls no
    /// scene by distance, so a world at ground level would stand inside the city's terrain.
    static constexpr float worldHeight = 1000;

    static std::unique_ptr<WorldToTextureHandler> GetWorldToTextureHandler(
        const std::vector<Ref<SceneObject>>& objects,
        const WorldCameraDescriptor& descriptor = WorldCameraDescriptor::Default,
        bool useTransparentBackground = false);

    static Vector3 GetNewWorldPosition();
    static WorldToTextureFramework::WorldContainer& CreateWorld();
    /// Null when all are busy.
    static WorldToTextureFramework::WorldContainer* GetAvailableWorld();
    static WorldToTextureFramework::WorldContainer& GetOrCreateWorld();
};

}  // namespace karvex::graphics::WorldToTextureFramework
