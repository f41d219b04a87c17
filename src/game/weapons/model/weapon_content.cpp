#include "game/weapons/model/weapon_content.h"

#include "engine/content/resources.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "framework/core/time/trusted_clock.h"
#include "game/weapons/model/weapon_data.h"

// TODO(bundles): a weapon that is not shipped is requested, cached and loaded through App::Bundles().
namespace karvex::weapons {
namespace {

template <class T>
Ref<T> LoadAsset(const std::string& name) {
    return name.empty() ? nullptr : Resources::Load<T>(name);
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
    return true;
}

bool WeaponData::IsReady() const {
    return true;
}

bool WeaponData::IsCached() const {
    return true;
}

void WeaponData::Cache() {}

bundles::BundlesDownloadState WeaponData::DownloadState() const {
    return {bundles::BundlesDownloadState::Status::Cached, 1, 1};
}

std::shared_ptr<bundles::IBundleDownloader> WeaponData::Downloader() const {
    return nullptr;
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

Ref<Texture> WeaponData::GetTextureFromBundle(bundles::IBundle*) const {
    return Thumbnail();
}

std::vector<std::string> WeaponData::AllPartsTemplatesNames() const {
    std::vector<std::string> names;
    for (const PartTemplate& part : _baseParams.PartTemplates()) names.push_back(part.templateName);
    for (const auto& part : _partsUpgrades) {
        for (const Upgrade& upgrade : part->Upgrades()) {
            if (!upgrade.TemplateName().empty()) names.push_back(upgrade.TemplateName());
        }
    }
    return names;
}

}  // namespace karvex::weapons
