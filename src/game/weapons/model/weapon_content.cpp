#include "game/weapons/model/weapon_content.h"

#include "engine/content/resources.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "framework/core/time/trusted_clock.h"
#include "game/app/app.h"
#include "game/bundles/bundle_downloader_factory.h"
#include "game/bundles/bundles.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::weapons {
namespace {

/// The weapons' models and pictures of this build ship with the game rather than in a bundle (the bundle plan sends
/// none of them to be downloaded): asked of the bundles alone, every weapon would show no model and no picture. Those
/// are found first, without a manifest; a name that ships nowhere is asked of the bundles. With no game running (the
/// content tool, which checks that they exist) there are no bundles to ask, and only the shipped ones are found.
template <class T>
Ref<T> LoadAsset(const std::string& name) {
    if (name.empty()) return nullptr;
    const Ref<T> shipped = Resources::Load<T>(name);
    return shipped || !App::IsValid() ? shipped : App::Bundles().LoadAsset<T>(name);
}

}  // namespace

Ref<SceneObject> LoadWeaponTemplate(const std::string& name) {
    return LoadAsset<SceneObject>(name);
}

Ref<Texture> LoadWeaponTexture(const std::string& name) {
    return LoadAsset<Texture>(name);
}

bool WeaponData::Request() {
    _lastTimeViewed = core::TrustedClock::UtcNow();
    return App::Bundles().RequestWeapon(*this);
}

bool WeaponData::IsReady() const {
    return App::Bundles().IsWeaponReady(*this);
}

bool WeaponData::IsCached() const {
    return App::Bundles().IsWeaponCached(*this);
}

void WeaponData::Cache() {
    App::Bundles().CacheWeapon(*this);
}

bundles::BundlesDownloadState WeaponData::DownloadState() const {
    return App::Bundles().GetWeaponDownloadState(*this);
}

std::shared_ptr<bundles::CompositeBundleDownloader> WeaponData::Downloader() const {
    return App::BundleDownloaderFactory().CreateWeaponTextureDownloader(*this);
}

Ref<SceneObject> WeaponData::Template() const {
    return LoadWeaponTemplate(_templateName);
}

Ref<SceneObject> WeaponData::TemplateStore() const {
    return LoadWeaponTemplate(_templateStoreName);
}

Ref<SceneObject> WeaponData::AdditionalTemplateStore() const {
    return LoadWeaponTemplate(_additionalTemplateStoreName);
}

Ref<Texture> WeaponData::Thumbnail() const {
    return LoadWeaponTexture(_thumbnailPerspName);
}

Ref<Texture> WeaponData::StandardizedThumbnail() const {
    return LoadWeaponTexture(_thumbnailFlatName);
}

Ref<Texture> WeaponData::GetTextureFromBundle(bundles::IBundle* bundle) const {
    return GetThumbnailFromBundle(bundle);
}

Ref<Texture> WeaponData::GetThumbnailFromBundle(bundles::IBundle* bundle) const {
    const Ref<Texture> shipped = Resources::Load<Texture>(_thumbnailPerspName);
    return shipped ? shipped : App::Bundles().LoadAsset<Texture>(_thumbnailPerspName, bundle);
}

// A list made whole rather than one name at a time: the language has no lazy generator to yield them from, nor a view
// that joins the base set's names to the upgrades' (both came after C++20).
std::vector<std::string> WeaponData::AllPartsTemplatesNames() const {
    std::vector<std::string> names;
    for (const PartTemplate& part : _baseParams.PartTemplates()) names.push_back(part.TemplateName());
    for (const auto& part : _partsUpgrades) {
        for (const Upgrade& upgrade : part->Upgrades()) {
            if (!upgrade.TemplateName().empty()) names.push_back(upgrade.TemplateName());
        }
    }
    return names;
}

}  // namespace karvex::weapons
