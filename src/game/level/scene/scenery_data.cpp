#include "game/level/scene/scenery_data.h"

#include "engine/content/content_check.h"
#include "engine/content/loader.h"
#include "engine/scene/scene_object.h"
#include "framework/core/assets/bundle_provider.h"
#include "game/app/app.h"
#include "game/bundles/bundles.h"

namespace karvex::level {
namespace {

constexpr std::string_view SceneryWord = "Scenery";

std::string BundleOf(const std::string& sceneName) {
    return std::string(SceneryWord) + sceneName;
}

}  // namespace

KARVEX_ASSET(SceneryData);

void SceneryData::GlobalAttachments::Describe(Fields& fields) {
    fields("attachToHead", attachToHead);
    fields("sceneName", sceneName);
}

Ref<SceneObject> SceneryData::GlobalAttachments::GetAttachToHead(int index) const {
    const Ref<Object> loaded = core::BundleProvider::Get().LoadAsset(attachToHead.at(index), BundleOf(sceneName),
                                                                     ObjectType::Of<SceneObject>());
    return loaded.As<SceneObject>();
}

void SceneryData::Describe(Fields& fields) {
    fields.Required("_sceneName", _sceneName);
    fields("_manGlobalAttachments", _manGlobalAttachments);
    fields("_womanGlobalAttachments", _womanGlobalAttachments);
}

void SceneryData::CheckContent(ContentReport& report) {
    if (Name().find(SceneryWord) == std::string::npos) {
        report.Error("SceneryData " + Name() + " should contain Scenery in its name!");
    }
}

std::string SceneryData::GetSceneryIndex() const {
    const std::size_t word = Name().rfind(SceneryWord);
    return word == std::string::npos ? Name() : Name().substr(word + SceneryWord.size());
}

bool SceneryData::IsCached() const {
    return app::App::Bundles().IsSceneryCached(_sceneName);
}

}  // namespace karvex::level
