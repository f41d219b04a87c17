#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/asset.h"
#include "engine/routines/routine.h"
#include "engine/widgets/sprite.h"
#include "game/bundles/remote/asset_bundle_asset_helper.h"
#include "game/challenges/hitlist/hit_list_records.h"

namespace karvex::gear {
class GearData;
class TemporaryBoostData;
}  // namespace karvex::gear
namespace karvex::mods {
class SpecialBulletData;
}
namespace karvex::ui {
class ImageProgress;
}
namespace karvex::weapons {
class WeaponData;
}

namespace karvex::challenges::hitlist {

/// What a provider hands over: a `Sprite`, a `Ref<Texture>`, a `bundles::AssetHandler` whose receiver releases it,
/// or nothing.
using IconLoaded = std::function<void(const std::any& icon)>;

/// The base of the data assets that fetch a value by a key, in a routine that the caller runs.
template <class Key, class Value>
class AssetProvider : public Asset {
public:
    virtual Routine GetAsync(Key key, std::function<void(const Value&)> onLoad,
                             Ref<ui::ImageProgress> downloadProgress) = 0;
};

/// The providers of one kind of icon by a text key. Each request calls `onLoad` once.
class GenericStringAssetProvider : public AssetProvider<std::string, std::any> {};

/// Hands a request to the provider of its kind; nothing for a kind without one.
class GlobalIconProvider : public Asset {
public:
    /// One row of the table; nested, as nothing but this table holds one.
    struct GlobalIconProviderEntry {
        GlobalIconProviderType Type = GlobalIconProviderType::Currency;
        Ref<GenericStringAssetProvider> Provider;

        void Describe(Fields& fields);
    };

    void Describe(Fields& fields) override;
    Routine GetAsync(GlobalIconProviderType type, std::string id, IconLoaded onLoad,
                     Ref<ui::ImageProgress> downloadProgress);

    /// The provider shared by every view: the first to ask loads it from the shipped resources at `path` and waits
    /// for it; once loaded, `onLoaded` hears at once. Null when the path holds none.
    static Routine LoadShared(std::string path, std::function<void(const Ref<GlobalIconProvider>&)> onLoaded);

    std::vector<GlobalIconProviderEntry> Providers;
};

/// Currency pictures: the thumbnail of the currency bundle table's entry, or its default.
class CurrencySpriteProvider : public GenericStringAssetProvider {
public:
    void Describe(Fields& fields) override;
    Routine GetAsync(std::string key, IconLoaded onLoad, Ref<ui::ImageProgress> downloadProgress) override;

    std::string CurrencyTableResourcePath;
};

/// A gear item's store icon, from the gear bundle.
class GearIconProvider : public GenericStringAssetProvider {
public:
    void Describe(Fields& fields) override;
    Routine GetAsync(std::string key, IconLoaded onLoad, Ref<ui::ImageProgress> downloadProgress) override;

    /// The gear it knows: the gear manager's whole list as last seen, kept while the manager has none.
    std::vector<Ref<gear::GearData>> GearConfigs;
    /// The bundle of the gear icons; when the asset names none, the gear bundle.
    Ref<bundles::AssetBundleConfig> VirtualGearAssetBundleConfig;

private:
    std::unique_ptr<bundles::AssetBundleConfig> _createdGearAssetBundleConfig;
};

/// A mission type's icon from the mission configurations.
class HitListMissionIconProvider : public GenericStringAssetProvider {
public:
    void Describe(Fields& fields) override;
    Routine GetAsync(std::string key, IconLoaded onLoad, Ref<ui::ImageProgress> downloadProgress) override;

    bundles::AssetBundleAssetHelper MissionIconAssetHelper;
};

/// A loot box's picture, once the loot-box service knows its boxes and has their bundle.
class LootboxIconProvider : public GenericStringAssetProvider {
public:
    Routine GetAsync(std::string key, IconLoaded onLoad, Ref<ui::ImageProgress> downloadProgress) override;
};

/// A pattern's or decal's texture, from "PatternsAndDecalsBundle".
class PatternDecalsIconProvider : public GenericStringAssetProvider {
public:
    Routine GetAsync(std::string key, IconLoaded onLoad, Ref<ui::ImageProgress> downloadProgress) override;

    /// The decals, then the patterns, of the gear manager as last seen.
    std::vector<Ref<gear::TemporaryBoostData>> PatternDecalConfigs;
    /// The bundle of the pictures, made with its name by the first request for a known id and kept for the game's life.
    std::unique_ptr<bundles::AssetBundleConfig> VirtualPatternDecalAssetBundleConfig;
};

/// A special bullet's offer picture, from "SpecialBulletsBundle".
class SpecialBulletIconProvider : public GenericStringAssetProvider {
public:
    Routine GetAsync(std::string key, IconLoaded onLoad, Ref<ui::ImageProgress> downloadProgress) override;

    /// The special bullets as the bullet manager last listed them.
    std::vector<Ref<mods::SpecialBulletData>> SpecialBulletConfigs;
    /// The bullets' bundle, made with its name by the first request for a known bullet and kept for the game's life.
    /// It bears the pattern provider's field name, as both are the one run-time bundle of their provider.
    std::unique_ptr<bundles::AssetBundleConfig> VirtualPatternDecalAssetBundleConfig;
};

/// A weapon's flat thumbnail, from its standardised texture bundle.
class WeaponIconProvider : public GenericStringAssetProvider {
public:
    Routine GetAsync(std::string key, IconLoaded onLoad, Ref<ui::ImageProgress> downloadProgress) override;

    /// The profile's weapons as last seen.
    std::vector<Ref<weapons::WeaponData>> WeaponConfigs;
    /// Each weapon's texture bundle by the weapon's id, made by its first request and reused by every later one.
    std::map<std::string, std::unique_ptr<bundles::AssetBundleConfig>> VirtualWeaponAssetBundleConfigs;
};

}  // namespace karvex::challenges::hitlist
