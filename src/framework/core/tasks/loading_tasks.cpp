#include "framework/core/tasks/loading_tasks.h"

namespace karvex::core {

void AsyncOperationTask::Update() {
    if (!IsFinished() && _operation->IsDone()) Finish(true);
}

std::shared_ptr<SceneLoadTask> SceneLoadTask::Start(std::shared_ptr<AsyncOperation> operation) {
    return Track<SceneLoadTask>(std::move(operation));
}

std::shared_ptr<SceneLoadTask> SceneLoadTask::Start(const Scene& scene, LoadSceneMode mode) {
    return Start(scene.Name(), mode);
}

std::shared_ptr<SceneLoadTask> SceneLoadTask::Start(std::string_view name, LoadSceneMode mode) {
    return Start(Scenes::LoadAsync(name, mode));
}

std::shared_ptr<SceneLoadTask> SceneLoadTask::Start(int buildIndex, LoadSceneMode mode) {
    return Start(Scenes::NameAt(buildIndex), mode);
}

std::shared_ptr<AssetBundleLoadTask> AssetBundleLoadTask::Start(std::shared_ptr<BundleRequest> operation) {
    return Track<AssetBundleLoadTask>(std::move(operation));
}

std::shared_ptr<AssetBundleLoadTask> AssetBundleLoadTask::FromFile(std::filesystem::path path, std::uint32_t crc) {
    return Start(karvex::AssetBundle::LoadFromFileAsync(std::move(path), crc));
}

std::shared_ptr<AssetBundleLoadTask> AssetBundleLoadTask::FromMemory(std::string bytes, std::uint32_t crc) {
    return Start(karvex::AssetBundle::LoadFromMemoryAsync(std::move(bytes), crc));
}

Ref<ContentLibrary> AssetBundleLoadTask::AssetBundle() const {
    return static_cast<const BundleRequest&>(Operation()).Bundle();
}

}  // namespace karvex::core
