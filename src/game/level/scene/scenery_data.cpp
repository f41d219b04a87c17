/*
 * Describes a scenery's stored fields and turns its attachment names into loaded objects on
 * demand. An attachment lookup starts from the scene name held in its own group, not the
 * scenery's, fetches the bundles for it and loads the name at the given index. The asset's name is
 * separate from both: it must contain a fixed word, and the scenery's index is cut from it.
 */
#include "game/level/scene/scenery_data.h"

#include "engine/content/content_check.h"
#include "engine/scene/scene_object.h"
#include "game/app/app.h"
#include "game/bundles/bundles.h"

namespace karvex::level {
namespace {

constexpr std::string_view SceneryWord = "Scenery";

}  // namespace

KARVEX_ASSET(SceneryData);

void SceneryData::SceneObjectBundleList::Describe(Fields& fields) {
    fields("names", names);
}

Ref<SceneObject> SceneryData::SceneObjectBundleList::GetSceneObject(int index, const bundles::IBundle* bundle) const {
    // `at` throws std::out_of_range for an index outside the list, a negative one included, even
    // when `bundle` is null.
    return App::Bundles().LoadAsset<SceneObject>(names.at(index), bundle);
}

void SceneryData::GlobalAttachments::Describe(Fields& fields) {
    fields("attachToHead", attachToHead);
    fields("sceneName", sceneName);
}

Ref<SceneObject> SceneryData::GlobalAttachments::GetAttachToHead(int index) const {
    const bundles::BundleSet bundles = App::Bundles().GetSceneryBundles(sceneName);
    return attachToHead.GetSceneObject(index, bundles.empty() ? nullptr : bundles.front());
}

void SceneryData::Describe(Fields& fields) {
    // Reported when absent: the scene name is the scenery's identity and finds its bundles, so a scenery without one
    // would equal every other unnamed one and load nothing.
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
    // The last occurrence counts: "SceneryOldScenery3" gives "3", "Scenery" an empty text, and a
    // name without the word comes back whole.
    const std::size_t word = Name().rfind(SceneryWord);
    return word == std::string::npos ? Name() : Name().substr(word + SceneryWord.size());
}

bool SceneryData::IsCached() const {
    return app::App::Bundles().IsSceneryCached(_sceneName);
}

}  // namespace karvex::level
