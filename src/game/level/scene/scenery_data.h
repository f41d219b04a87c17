#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/content/asset.h"

namespace karvex {
class SceneObject;
}
namespace karvex::bundles {
class IBundle;
}

namespace karvex::level {

/// One of the places where missions are played: its scene, and what its people wear on their heads.
class SceneryData : public Asset {
public:
    /// Names of templates inside a content bundle.
    struct SceneObjectBundleList {
        void Describe(Fields& fields);
        int Count() const { return static_cast<int>(names.size()); }
        /// Empty when the bundle is missing or not ready.
        Ref<SceneObject> GetSceneObject(int index, const bundles::IBundle* bundle) const;

        std::vector<std::string> names;
    };

    struct GlobalAttachments {
        void Describe(Fields& fields);
        int AttachToHeadCount() const { return attachToHead.Count(); }
        /// From the first bundle of the scenery `sceneName`; empty while it is not ready.
        Ref<SceneObject> GetAttachToHead(int index) const;

        SceneObjectBundleList attachToHead;
        std::string sceneName;
    };

    void Describe(Fields& fields) override;
    void CheckContent(ContentReport& report) override;

    /// Also its identity.
    const std::string& SceneName() const { return _sceneName; }
    const GlobalAttachments& ManGlobalAttachments() const { return _manGlobalAttachments; }
    const GlobalAttachments& WomanGlobalAttachments() const { return _womanGlobalAttachments; }
    /// What follows "Scenery" in the asset's name.
    std::string GetSceneryIndex() const;
    /// Every bundle of the scenery is in the cache: its own, and those of its scenes. False before the manifest.
    bool IsCached() const;

    bool operator==(const SceneryData& other) const { return _sceneName == other._sceneName; }

private:
    std::string _sceneName;
    GlobalAttachments _manGlobalAttachments;
    GlobalAttachments _womanGlobalAttachments;
};

}  // namespace karvex::level

/// Sceneries are keys by their scene name.
template <>
struct std::hash<karvex::level::SceneryData> {
    std::size_t operator()(const karvex::level::SceneryData& scenery) const noexcept {
        return std::hash<std::string>()(scenery.SceneName());
    }
};
