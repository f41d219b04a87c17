#include "game/mods/model/mod_assets.h"

#include "engine/audio/audio_clip.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/routines/waits.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/image.h"
#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/bundles/bundles.h"
#include "game/mods/model/mod_data.h"
#include "game/mods/model/mod_item.h"
#include "game/mods/model/mod_manager.h"

namespace karvex::mods {

KARVEX_ASSET(ModAssetsCollector);

namespace {

Ref<Texture> LoadTexture(const std::string& name) {
    // Without the application's bundles (the content checks run without one) nothing is loaded: the wait goes on.
    bundles::Bundles* bundles = app::Holdings::Find<bundles::Bundles>();
    return bundles ? bundles->LoadAsset<Texture>(name) : nullptr;
}

/// Asks once a frame until the bundle gives the texture, then puts it on the target if that still exists.
template <class Target, class Put>
Routine FillWhenLoaded(Ref<Target> target, std::string name, Put put) {
    while (!LoadTexture(name)) co_await NextFrame();
    if (!target) co_return;
    put(*target, LoadTexture(name));
}

void PutOnImage(Image& image, const Ref<Texture>& texture) {
    image.SetTexture(texture);
}

void PutOnMaterial(Material& material, const Ref<Texture>& texture) {
    material.SetMainTexture(texture);
}

template <class Target>
void StartFill(const Ref<Target>& target, const std::string& name, void (*put)(Target&, const Ref<Texture>&)) {
    ModManager* manager = app::Holdings::Find<ModManager>();
    // A mod without an icon name would ask the bundle for nothing once a frame for as long as the game runs. Without
    // the manager there is no component to run the request on, and a target already gone has nothing to fill.
    if (!manager || name.empty() || !target) return;
    manager->StartRoutine(FillWhenLoaded(target, name, put));
}

}  // namespace

bool ModBundleDownloader::IsReady() const {
    return _bundles.IsModsBundleReady();
}

bool ModBundleDownloader::IsCached() const {
    return _bundles.IsModsCached();
}

bundles::BundlesDownloadState ModBundleDownloader::DownloadState() const {
    return _bundles.GetModsDownloadState();
}

void ModBundleDownloader::UserCache() {
    _bundles.CacheMods();
}

void ModBundleDownloader::Cache() {
    _bundles.CacheMods();
}

bool ModBundleDownloader::Request() {
    return _bundles.RequestMods();
}

std::int64_t ModBundleDownloader::GetAvailableSize() const {
    return DownloadState().AvailableSize;
}

void ModBgTextures::Describe(Fields& fields) {
    fields("_modIconBgNames", _modIconBgNames);
}

std::string ModBgTextures::BackgroundName(int bg) const {
    if (bg < 0 || bg >= static_cast<int>(_modIconBgNames.size())) return {};
    return _modIconBgNames[bg];
}

void ModBgTextures::SetModUiIcon(const Ref<Image>& texture, const ModItem& mod) const {
    if (mod.ModInfo()) StartFill(texture, mod.ModInfo()->IconName(), &PutOnImage);
}

void ModBgTextures::SetModUiBg(const Ref<Image>& texture, int bg) const {
    StartFill(texture, BackgroundName(bg), &PutOnImage);
}

void ModBgTextures::SetModModelIcon(const Ref<Material>& material, const ModItem& mod) const {
    if (mod.ModInfo()) StartFill(material, mod.ModInfo()->IconName(), &PutOnMaterial);
}

void ModBgTextures::SetModModelBg(const Ref<Material>& material, int bg) const {
    StartFill(material, BackgroundName(bg), &PutOnMaterial);
}

void ModStoreAssets::Describe(Fields& fields) {
    fields("_storeBgName", _storeBgName);
    fields("_bottomBarBgName", _bottomBarBgName);
    fields("_storePopupBgName", _storePopupBgName);
}

namespace {

Routine LoadStoreTextures(std::string storeBg, std::string bottomBar, std::string popup, Ref<Texture>* storeTarget,
                          Ref<Texture>* bottomTarget, Ref<Texture>* popupTarget) {
    const std::pair<std::string*, Ref<Texture>*> steps[] = {
        {&storeBg, storeTarget}, {&bottomBar, bottomTarget}, {&popup, popupTarget}};
    for (const auto& [name, target] : steps) {
        // A background that the collector does not name is never given: waiting for it would hold up the others.
        if (name->empty()) continue;
        Ref<Texture> texture;
        while (!(texture = LoadTexture(*name))) co_await NextFrame();
        *target = texture;
    }
}

}  // namespace

void ModStoreAssets::LoadTextures() {
    if (Loaded()) return;
    ModManager* manager = app::Holdings::Find<ModManager>();
    // Without the manager there is nothing to run the routine on; the screen's next showing asks again.
    if (!manager) return;
    // The assets live with the collector, an asset that outlives the manager's routines.
    manager->StartRoutine(LoadStoreTextures(_storeBgName, _bottomBarBgName, _storePopupBgName, &_loadedStoreBg,
                                            &_loadedBottomBarBg, &_loadedStorePopupBg));
}

void GatchaBoxAudio::Describe(Fields& fields) {
    fields("_gatchaStartName", _gatchaStartName);
    fields("_gatchaBoxOpenName", _gatchaBoxOpenName);
    fields("_gatchaModDeliveredName", _gatchaModDeliveredName);
    fields("_gatchaModMovementName", _gatchaModMovementName);
}

Routine GatchaBoxAudio::LoadAudioAssets() {
    const std::pair<const std::string*, Ref<AudioClip>*> clips[] = {
        {&_gatchaStartName, &_loadedGatchaStart},
        {&_gatchaBoxOpenName, &_loadedGatchaBoxOpen},
        {&_gatchaModDeliveredName, &_loadedGatchaModDelivered},
        {&_gatchaModMovementName, &_loadedGatchaModMovement},
    };
    for (const auto& [name, target] : clips) {
        while (true) {
            // The bundles come with the game's start; a clip without a name has nothing to ask for and waits as a
            // missing one does.
            bundles::Bundles* bundles = app::Holdings::Find<bundles::Bundles>();
            if (bundles && !name->empty()) {
                if (Ref<AudioClip> clip = bundles->LoadAsset<AudioClip>(*name)) {
                    *target = clip;
                    break;
                }
            }
            co_await NextFrame();
        }
    }
}

void GatchaBoxAudio::LoadAudio() {
    if (WasLoaded()) return;
    ModManager* manager = app::Holdings::Find<ModManager>();
    // Without the manager there is nothing to run the routine on; a later showing asks again.
    if (!manager) return;
    // The clips live with the collector, an asset that outlives the manager's routines.
    manager->StartRoutine(LoadAudioAssets());
}

void Mod3DViewAssets::Describe(Fields& fields) {
    fields("_mod3DViewTemplateName", _mod3DViewTemplateName);
}

namespace {

Routine LoadViewTemplate(std::string name, Ref<SceneObject>* target) {
    bundles::Bundles* bundles = app::Holdings::Find<bundles::Bundles>();
    while (true) {
        if (bundles) {
            if (Ref<SceneObject> loaded = bundles->LoadAsset<SceneObject>(name)) {
                *target = loaded;
                co_return;
            }
        }
        co_await NextFrame();
        bundles = app::Holdings::Find<bundles::Bundles>();
    }
}

}  // namespace

void Mod3DViewAssets::LoadMod3DTemplate() {
    if (WasLoaded()) return;
    ModManager* manager = app::Holdings::Find<ModManager>();
    // No manager has no routine to run it on; an unnamed template would be asked for every frame for ever.
    if (!manager || _mod3DViewTemplateName.empty()) return;
    // The assets live with the collector, an asset that outlives the manager's routines.
    manager->StartRoutine(LoadViewTemplate(_mod3DViewTemplateName, &_loadedMod3DViewTemplate));
}

void ModAssetsCollector::Describe(Fields& fields) {
    fields("_modBgTextures", _modBgTextures);
    fields("_gatchaAudio", _gatchaAudio);
    fields("_modStoreAssets", _modStoreAssets);
    fields("_mod3DViewAssets", _mod3DViewAssets);
}

}  // namespace karvex::mods
