#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/asset_bundle.h"
#include "engine/content/resources.h"
#include "engine/scene/scenes.h"
#include "framework/core/tasks/task.h"
#include "framework/core/tasks/task_updater.h"

namespace karvex::core {

/// A task over an engine operation. It succeeds when that is done, even with nothing loaded; cancelling it does not
/// stop the operation. The engine's operations share one base, so the task needs no parameter for the kind it wraps,
/// and the loads that a bundle starts are the free functions at the end. Tasks are held by shared pointer, for the
/// updater's weak hold on them, so each kind is made by its static Start in place of constructors; there is no task
/// without an operation, since nothing here gives one its operation later.
/// Nothing in the game holds a loading task today: the game's scene and bundle loaders await the engine's operations
/// inside their own routines, which the engine resumes when they are done.
class AsyncOperationTask : public Task, public IUpdatableTask {
public:
    bool AllowSceneActivation() const { return _operation->AllowSceneActivation(); }
    void SetAllowSceneActivation(bool allow) { _operation->SetAllowSceneActivation(allow); }
    int Priority() const { return _operation->Priority(); }
    void SetPriority(int priority) { _operation->SetPriority(priority); }
    float Progress() const { return _operation->Progress(); }

    void Update() override;
    bool IsDisposed() const override { return Task::IsDisposed(); }

protected:
    template <class Self>
    static std::shared_ptr<Self> Track(std::shared_ptr<AsyncOperation> operation) {
        auto task = std::make_shared<Self>();
        task->_operation = std::move(operation);
        task->Update();
        if (!task->IsFinished()) TaskUpdater::Register(task);
        return task;
    }

    const AsyncOperation& Operation() const { return *_operation; }

private:
    std::shared_ptr<AsyncOperation> _operation;
};

class SceneLoadTask : public AsyncOperationTask {
public:
    static std::shared_ptr<SceneLoadTask> Start(std::shared_ptr<AsyncOperation> operation);
    static std::shared_ptr<SceneLoadTask> Start(const Scene& scene, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<SceneLoadTask> Start(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<SceneLoadTask> Start(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
};

class AssetBundleLoadTask : public AsyncOperationTask {
public:
    static std::shared_ptr<AssetBundleLoadTask> Start(std::shared_ptr<BundleRequest> operation);
    static std::shared_ptr<AssetBundleLoadTask> FromFile(std::filesystem::path path, std::uint32_t crc = 0);
    static std::shared_ptr<AssetBundleLoadTask> FromMemory(std::string bytes, std::uint32_t crc = 0);

    Ref<ContentLibrary> AssetBundle() const;
};

/// Untyped, T is Object: one template stands for the untyped and the typed loads.
template <class T = Object>
class AssetLoadTask : public AsyncOperationTask {
public:
    /// Empty when nothing of that type was loaded.
    Ref<T> Asset() const { return Request().template As<T>(); }
    Ref<Object> GetAsset() const { return Request().template As<Object>(); }
    explicit operator Ref<T>() const { return Asset(); }

protected:
    const AssetRequest& Request() const { return static_cast<const AssetRequest&>(Operation()); }
};

template <class T = Object>
class ResourceLoadTask : public AssetLoadTask<T> {
public:
    static std::shared_ptr<ResourceLoadTask> Start(std::shared_ptr<AssetRequest> operation) {
        return AsyncOperationTask::Track<ResourceLoadTask>(std::move(operation));
    }

    static std::shared_ptr<ResourceLoadTask> Start(std::string_view path, ObjectType type = ObjectType::Of<T>()) {
        return Start(ContentLibrary::Shipped().LoadAsync(path, type));
    }
};

template <class T = Object>
class AssetBundleLoadAssetTask : public AssetLoadTask<T> {
public:
    static std::shared_ptr<AssetBundleLoadAssetTask> Start(std::shared_ptr<AssetRequest> operation) {
        return AsyncOperationTask::Track<AssetBundleLoadAssetTask>(std::move(operation));
    }

    const std::vector<Ref<Object>>& AllAssets() const { return this->Request().AllAssets(); }
    explicit operator std::vector<Ref<Object>>() const { return AllAssets(); }

    /// Throws when one is of another type.
    std::vector<Ref<T>> AllAssetsCast() const {
        std::vector<Ref<T>> assets;
        for (const Ref<Object>& asset : AllAssets()) {
            if (asset && !asset.As<T>()) throw InvalidCastError(asset->Name() + " is not a " + TypeName<T>());
            assets.emplace_back(asset.As<T>());
        }
        return assets;
    }
    explicit operator std::vector<Ref<T>>() const
        requires(!std::is_same_v<T, Object>)
    {
        return AllAssetsCast();
    }
};

template <class T = Object>
auto LoadAssetTask(ContentLibrary& bundle, std::string_view name, ObjectType type = ObjectType::Of<T>()) {
    return AssetBundleLoadAssetTask<T>::Start(bundle.LoadAsync(name, type));
}

template <class T = Object>
auto LoadAssetWithSubAssetsTask(ContentLibrary& bundle, std::string_view name, ObjectType type = ObjectType::Of<T>()) {
    return AssetBundleLoadAssetTask<T>::Start(bundle.LoadAllAsync(name, type));
}

/// A type given restricts the load to assets of that type, as the typed forms of the loads above do.
template <class T = Object>
auto LoadAllAssetsTask(ContentLibrary& bundle, ObjectType type = ObjectType::Of<T>()) {
    return AssetBundleLoadAssetTask<T>::Start(bundle.LoadAllAsync({}, type));
}

}  // namespace karvex::core
