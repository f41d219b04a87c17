#include "game/graphics/rendering/camera_stack.h"

#include <algorithm>

#include "engine/scene/global.h"
#include "engine/scene/scene_object.h"

namespace karvex::graphics {
namespace {

/// Overlays look for the manager as they are enabled.
constexpr int ManagerPriority = 10;

Global<Ref<CameraStackManager>> instance;

}  // namespace

KARVEX_COMPONENT(CameraStackManager, ManagerPriority);
KARVEX_COMPONENT(OverlayCamera);

const Ref<CameraStackManager>& CameraStackManager::Instance() {
    return *instance;
}

void CameraStackManager::ReorderCameraStack(std::vector<Ref<Camera>>& stack) {
    // A camera destroyed before its overlay component, which then cannot name it, leaves an empty entry behind.
    std::erase(stack, nullptr);
    std::ranges::stable_sort(stack, {}, [](const Ref<Camera>& camera) { return camera->depth; });
}

void CameraStackManager::Describe(Fields& fields) {
    fields("BaseCamera", BaseCamera);
}

void CameraStackManager::AddOverlayCamera(Camera& camera) {
    if (!BaseCamera) return;
    BaseCamera->overlayStack.emplace_back(&camera);
    ReorderCameraStack(BaseCamera->overlayStack);
}

void CameraStackManager::RemoveOverlayCamera(Camera& camera) {
    if (!BaseCamera) return;
    std::vector<Ref<Camera>>& stack = BaseCamera->overlayStack;
    if (const auto found = std::find(stack.begin(), stack.end(), &camera); found != stack.end()) stack.erase(found);
    ReorderCameraStack(stack);
}

void CameraStackManager::OnCreate() {
    *instance = this;
    GetSceneObject().KeepAcrossScenes();
}

void OverlayCamera::OnCreate() {
    _camera = GetComponent<Camera>();
}

void OverlayCamera::OnEnable() {
    // It becomes an overlay as it is enabled rather than as it is made, because only then is it known whether there
    // is a stack to join. Without one it draws by its own depth, over the picture so far.
    _camera->isOverlay = *instance && (*instance)->BaseCamera;
    if (_camera->isOverlay) {
        (*instance)->AddOverlayCamera(*_camera);
    } else if (_camera->clearMode != ClearMode::Nothing) {
        _camera->clearMode = ClearMode::Depth;
    }
}

void OverlayCamera::OnDisable() {
    // Its camera may already be destroyed while the scene is torn down.
    if (*instance && _camera) (*instance)->RemoveOverlayCamera(*_camera);
}

}  // namespace karvex::graphics
