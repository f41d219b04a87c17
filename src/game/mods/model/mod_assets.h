#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/ref.h"
#include "engine/content/asset.h"
#include "engine/routines/routine.h"
#include "game/bundles/bundle_downloader.h"
#include "game/mods/model/mod_types.h"

namespace karvex {
class AudioClip;
class Image;
class Material;
class SceneObject;
class Texture;
}  // namespace karvex
namespace karvex::bundles {
class Bundles;
}

namespace karvex::mods {

class ModItem;

/// The mods bundle, for download views and store cards.
class ModBundleDownloader final : public bundles::IBundleDownloader {
public:
    explicit ModBundleDownloader(bundles::Bundles& bundles) : _bundles(bundles) {}

    bool IsReady() const override;
    bool IsCached() const override;
    bundles::BundlesDownloadState DownloadState() const override;
    void UserCache() override;
    void Cache() override;
    bool Request() override;
    std::int64_t GetAvailableSize() const override;

private:
    bundles::Bundles& _bundles;
};

/// Names of the tile and model backgrounds in the mods bundle, by `AllModIconBgs` and `AllModModelBgs`. One image
/// widget serves both for a widget texture and for a canvas image, so each picture has one setter for the interface.
class ModBgTextures {
public:
    void Describe(Fields& fields);

    /// Each returns at once; the picture arrives once the bundle gives it.
    void SetModUiIcon(const Ref<Image>& texture, const ModItem& mod) const;
    void SetModUiBg(const Ref<Image>& texture, int bg) const;
    void SetModUiBg(const Ref<Image>& texture, AllModIconBgs bg) const { SetModUiBg(texture, static_cast<int>(bg)); }
    void SetModModelIcon(const Ref<Material>& material, const ModItem& mod) const;
    void SetModModelBg(const Ref<Material>& material, int bg) const;
    /// Empty when the index has no name.
    std::string BackgroundName(int bg) const;

private:
    std::vector<std::string> _modIconBgNames;
};

/// The mod store's three backgrounds, loaded from the mods bundle.
class ModStoreAssets {
public:
    void Describe(Fields& fields);

    const Ref<Texture>& StoreBg() const { return _loadedStoreBg; }
    const Ref<Texture>& BottomBarBg() const { return _loadedBottomBarBg; }
    const Ref<Texture>& StorePopupBg() const { return _loadedStorePopupBg; }
    bool Loaded() const { return _loadedStoreBg && _loadedBottomBarBg && _loadedStorePopupBg; }
    void LoadTextures();

private:
    Ref<Texture> _loadedStoreBg;
    Ref<Texture> _loadedBottomBarBg;
    Ref<Texture> _loadedStorePopupBg;
    std::string _storeBgName;
    std::string _bottomBarBgName;
    std::string _storePopupBgName;
};

/// The sounds of a mod box being opened, loaded by name from the content bundles.
class GatchaBoxAudio {
public:
    void Describe(Fields& fields);

    const Ref<AudioClip>& GatchaStart() const { return _loadedGatchaStart; }
    const Ref<AudioClip>& GatchaBoxOpen() const { return _loadedGatchaBoxOpen; }
    const Ref<AudioClip>& GatchaModDelivered() const { return _loadedGatchaModDelivered; }
    const Ref<AudioClip>& GatchaModMovement() const { return _loadedGatchaModMovement; }
    bool WasLoaded() const {
        return _loadedGatchaStart && _loadedGatchaBoxOpen && _loadedGatchaModDelivered && _loadedGatchaModMovement;
    }
    /// Asks the bundles for the four clips in turn, each until it comes; one that never comes holds up those after it.
    void LoadAudio();
    /// Loads the clips in the order start, box open, mod delivered, mod movement; every start goes through all four.
    Routine LoadAudioAssets();

private:
    Ref<AudioClip> _loadedGatchaStart;
    Ref<AudioClip> _loadedGatchaBoxOpen;
    Ref<AudioClip> _loadedGatchaModDelivered;
    Ref<AudioClip> _loadedGatchaModMovement;
    std::string _gatchaStartName;
    std::string _gatchaBoxOpenName;
    std::string _gatchaModDeliveredName;
    std::string _gatchaModMovementName;
};

/// The template of the 3D view of mods and boxes, loaded by name from the mods bundle.
class Mod3DViewAssets {
public:
    void Describe(Fields& fields);

    bool WasLoaded() const { return static_cast<bool>(_loadedMod3DViewTemplate); }
    const Ref<SceneObject>& LoadedMod3DTemplate() const { return _loadedMod3DViewTemplate; }
    /// Asks the bundles once a frame until the template comes; there is no time limit.
    void LoadMod3DTemplate();

private:
    Ref<SceneObject> _loadedMod3DViewTemplate;
    std::string _mod3DViewTemplateName;
};

/// Textures, sounds and the 3D view of mods.
class ModAssetsCollector : public Asset {
public:
    void Describe(Fields& fields) override;

    ModBgTextures& ModBgTextures() { return _modBgTextures; }
    mods::GatchaBoxAudio& GatchaAudio() { return _gatchaAudio; }
    mods::ModStoreAssets& ModStoreAssets() { return _modStoreAssets; }
    mods::Mod3DViewAssets& Mod3DViewTemplate() { return _mod3DViewAssets; }

private:
    mods::ModBgTextures _modBgTextures;
    mods::GatchaBoxAudio _gatchaAudio;
    mods::ModStoreAssets _modStoreAssets;
    mods::Mod3DViewAssets _mod3DViewAssets;
};

}  // namespace karvex::mods
