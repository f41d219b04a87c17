#include "game/challenges/hitlist/icon_providers.h"

#include <algorithm>
#include <filesystem>

#include "base/log.h"
#include "engine/content/resources.h"
#include "engine/render/texture.h"
#include "engine/routines/waits.h"
#include "engine/scene/global.h"
#include "engine/sdk/monitoring.h"
#include "engine/sdk/sdk.h"
#include "framework/ui/layout/widget_helpers.h"
#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/app/services/service_provider.h"
#include "game/bundles/bundle_names.h"
#include "game/bundles/remote/asset_bundle_system.h"
#include "game/challenges/hitlist/hit_list_constants.h"
#include "game/economy/currency/currency_bundle_provider.h"
#include "game/economy/lootboxes/loot_box_service.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/gear/temporary_boost_data.h"
#include "game/mods/bullets/special_bullet_data.h"
#include "game/mods/bullets/special_bullet_manager.h"
#include "game/profile/profile.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::challenges::hitlist {

KARVEX_ASSET(GlobalIconProvider);
KARVEX_ASSET(CurrencySpriteProvider);
KARVEX_ASSET(GearIconProvider);
KARVEX_ASSET(HitListMissionIconProvider);
KARVEX_ASSET(LootboxIconProvider);
KARVEX_ASSET(PatternDecalsIconProvider);
KARVEX_ASSET(SpecialBulletIconProvider);
KARVEX_ASSET(WeaponIconProvider);

namespace {

Global<std::map<std::string, Ref<GlobalIconProvider>>> sharedProviders;

/// Loads a texture or a sprite of a bundle and hands over its handle, or nothing. Callers need not give a progress
/// receiver, here or in the loot-box provider.
Routine LoadHandle(std::string assetName, Ref<bundles::AssetBundleConfig> config, ObjectType type, IconLoaded onLoad,
                   Ref<ui::ImageProgress> downloadProgress) {
    bundles::ProgressSink progress = [downloadProgress](float value) {
        if (downloadProgress) downloadProgress->Report(value);
    };
    const bundles::AssetHandler handle = co_await bundles::AssetBundleSystem::LoadAssetAsyncRoutine(
        {std::move(assetName), config, std::move(progress), {}}, type);
    // A request without a receiver has nobody to hand the handle to.
    if (!onLoad) co_return;
    if (handle.Handler || handle.AssetObject) {
        onLoad(handle);
    } else {
        onLoad({});
    }
}

}  // namespace

void GlobalIconProvider::GlobalIconProviderEntry::Describe(Fields& fields) {
    fields("Type", Type);
    fields("Provider", Provider);
}

void GlobalIconProvider::Describe(Fields& fields) {
    Asset::Describe(fields);
    fields("Providers", Providers);
}

Routine GlobalIconProvider::LoadShared(std::string path, std::function<void(const Ref<GlobalIconProvider>&)> onLoaded) {
    if (const auto found = sharedProviders->find(path); found != sharedProviders->end() && found->second) {
        onLoaded(found->second);
        co_return;
    }
    const auto request = Resources::LoadAsync<GlobalIconProvider>(path);
    co_await request;
    const Ref<GlobalIconProvider> loaded = request->As<GlobalIconProvider>();
    // Two views that asked before either had it loaded keep the first one's, so that all share one.
    Ref<GlobalIconProvider>& shared = (*sharedProviders)[path];
    if (!shared) shared = loaded;
    onLoaded(shared);
}

Routine GlobalIconProvider::GetAsync(GlobalIconProviderType type, std::string id, IconLoaded onLoad,
                                     Ref<ui::ImageProgress> downloadProgress) {
    for (const GlobalIconProviderEntry& entry : Providers) {
        // An entry whose provider the view data leaves empty cannot answer; a later one of the same kind may.
        if (entry.Type != type || !entry.Provider) continue;
        co_await entry.Provider->GetAsync(std::move(id), std::move(onLoad), downloadProgress);
        co_return;
    }
    if (onLoad) onLoad({});
}

void CurrencySpriteProvider::Describe(Fields& fields) {
    GenericStringAssetProvider::Describe(fields);
    fields("CurrencyTableResourcePath", CurrencyTableResourcePath);
}

Routine CurrencySpriteProvider::GetAsync(std::string key, IconLoaded onLoad, Ref<ui::ImageProgress>) {
    const auto request = Resources::LoadAsync<economy::CurrencyBundleTable>(CurrencyTableResourcePath);
    co_await request;
    const Ref<economy::CurrencyBundleTable> table = request->As<economy::CurrencyBundleTable>();
    if (!onLoad) co_return;
    if (!table) {
        onLoad({});
    } else {
        // The table keeps its thumbnails as sprites, which the reward entry draws as they are.
        onLoad(table->GetThumbnailTexture(key));
    }
}

void GearIconProvider::Describe(Fields& fields) {
    GenericStringAssetProvider::Describe(fields);
    fields("GearConfigs", GearConfigs);
    fields("VirtualGearAssetBundleConfig", VirtualGearAssetBundleConfig);
}

Routine GearIconProvider::GetAsync(std::string key, IconLoaded onLoad, Ref<ui::ImageProgress> downloadProgress) {
    if (const auto* gears = app::Holdings::Find<gear::GearManager>(); gears && !gears->AllGearList().empty()) {
        GearConfigs.assign(gears->AllGearList().begin(), gears->AllGearList().end());
    }
    if (!VirtualGearAssetBundleConfig) {
        _createdGearAssetBundleConfig =
            std::make_unique<bundles::AssetBundleConfig>(std::string(gear::GearManager::BundleName));
        VirtualGearAssetBundleConfig = _createdGearAssetBundleConfig.get();
    }
    Ref<gear::GearData> item;
    for (const Ref<gear::GearData>& each : GearConfigs) {
        if (each && each->UniqueId() == key) {
            item = each;
            break;
        }
    }
    if (!item) {
        if (onLoad) onLoad({});
        co_return;
    }
    // The gear's data names its picture's file; its bundle lists it without the extension.
    co_await LoadHandle(std::filesystem::path(item->NewStoreIconName()).stem().string(), VirtualGearAssetBundleConfig,
                        ObjectType::Of<Texture>(), std::move(onLoad), downloadProgress);
}

void HitListMissionIconProvider::Describe(Fields& fields) {
    GenericStringAssetProvider::Describe(fields);
    fields("MissionIconAssetHelper", MissionIconAssetHelper);
}

Routine HitListMissionIconProvider::GetAsync(std::string key, IconLoaded onLoad, Ref<ui::ImageProgress>) {
    // The helper is held by value; one whose view data names no bundle is the helper left unset.
    if (!MissionIconAssetHelper.HitListAssetBundleConfig) {
        if (onLoad) onLoad({});
        co_return;
    }
    const Ref<HitListMissionConfigs> configs = co_await MissionIconAssetHelper.Load<HitListMissionConfigs>();
    if (!onLoad) co_return;
    if (!configs) {
        onLoad({});
        co_return;
    }
    // The fallback answers for a type that has no entry of its own. It is part of the configs, never absent, so an
    // unknown key always gets the fallback's icon and onLoad is always called.
    onLoad((*configs)[key].Icon);
}

Routine LootboxIconProvider::GetAsync(std::string key, IconLoaded onLoad, Ref<ui::ImageProgress> downloadProgress) {
    // Without a running App there is no loot-box service to wait for: waiting would never end.
    if (!app::App::IsValid()) {
        if (onLoad) onLoad({});
        co_return;
    }
    economy::LootBoxService& service = app::App::ServicesProvider().GetLootBoxService();
    co_await Until([&service] { return service.IsValid(); });
    economy::LootBoxBundleProvider& bundles = service.GetLootBoxBundleProvider();
    co_await Until([&bundles] {
        const auto* container = bundles.Container(economy::LootBoxBundleProvider::LootBoxBundleName);
        return container && container->IsCached();
    });
    const economy::LootBoxData* box = service.GetLootBoxDataById(key);
    if (!box) {
        sdk::Get<sdk::Monitoring>().LogMessage("Lootbox ID not found for BP milestone", sdk::Severity::Error,
                                               {{"lootbox_id", key}});
        if (onLoad) onLoad({});
        co_return;
    }
    // A box whose item data is missing names no picture; the loop below then waits as for one not yet downloaded.
    const std::string image = box->lootBoxItemData ? box->lootBoxItemData->LootBoxImageName : std::string();
    // The loot-box bundle holds its pictures as textures; the sprite handed over is drawn from the whole texture.
    Ref<Texture> picture = bundles.GetAssetFromLootBoxBundle(image);
    if (downloadProgress) downloadProgress->Report(bundles.GetLootboxBundleDownloadProgress());
    co_await NextFrame();
    while (!picture) {
        picture = bundles.GetAssetFromLootBoxBundle(image);
        if (downloadProgress) downloadProgress->Report(bundles.GetLootboxBundleDownloadProgress());
        co_await NextFrame();
    }
    if (onLoad) onLoad(Sprite(picture));
}

Routine PatternDecalsIconProvider::GetAsync(std::string key, IconLoaded onLoad,
                                            Ref<ui::ImageProgress> downloadProgress) {
    if (const auto* gears = app::Holdings::Find<gear::GearManager>()) {
        std::vector<Ref<gear::TemporaryBoostData>> boosts;
        for (const auto& decal : gears->AllDecals()) boosts.push_back(decal);
        for (const auto& pattern : gears->AllPatterns()) boosts.push_back(pattern);
        if (!boosts.empty()) PatternDecalConfigs = std::move(boosts);
    }
    Ref<gear::TemporaryBoostData> found;
    for (const auto& boost : PatternDecalConfigs) {
        if (boost && boost->UniqueId() == key) {
            found = boost;
            break;
        }
    }
    if (!found) {
        if (onLoad) onLoad({});
        co_return;
    }
    // The bundle's configuration is made only once an id is known: made on an unknown first id, it would stay without
    // its name and every later picture would be looked for in no bundle.
    if (!VirtualPatternDecalAssetBundleConfig)
        VirtualPatternDecalAssetBundleConfig =
            std::make_unique<bundles::AssetBundleConfig>(bundles::BundleNames::PatternsAndDecals);
    co_await LoadHandle(found->TextureName(), VirtualPatternDecalAssetBundleConfig.get(), ObjectType::Of<Texture>(),
                        std::move(onLoad), downloadProgress);
}

Routine SpecialBulletIconProvider::GetAsync(std::string key, IconLoaded onLoad,
                                            Ref<ui::ImageProgress> downloadProgress) {
    if (const auto* bullets = app::Holdings::Find<mods::SpecialBulletManager>()) {
        if (mods::SpecialBullets all = bullets->AllSpecialBullets(); !all.empty())
            SpecialBulletConfigs = std::move(all);
    }
    // The bundle's configuration is made, named, by the first request for a known bullet: made on an unknown first id,
    // it would stay without its name and no later picture would load. Until then an unknown id answers nothing.
    if (!VirtualPatternDecalAssetBundleConfig) {
        const bool known = std::any_of(SpecialBulletConfigs.begin(), SpecialBulletConfigs.end(),
                                       [&key](const auto& bullet) { return bullet && bullet->UniqueId() == key; });
        if (!known) {
            if (onLoad) onLoad({});
            co_return;
        }
        VirtualPatternDecalAssetBundleConfig =
            std::make_unique<bundles::AssetBundleConfig>(std::string(mods::SpecialBulletsBundleConstants::BundleName));
    }
    // Bundles hold pictures as textures, which a sprite is drawn from, so the handle holds the bullet's texture.
    co_await LoadHandle(mods::SpecialBulletsBundleConstants::TextureName(key, mods::SpecialBulletSpriteType::MainOffer),
                        VirtualPatternDecalAssetBundleConfig.get(), ObjectType::Of<Texture>(), std::move(onLoad),
                        downloadProgress);
}

Routine WeaponIconProvider::GetAsync(std::string key, IconLoaded onLoad, Ref<ui::ImageProgress> downloadProgress) {
    if (const auto* profile = app::Holdings::Find<profile::Profile>()) WeaponConfigs = profile->AllWeapons();
    const auto find = [this, &key]() -> Ref<weapons::WeaponData> {
        for (const Ref<weapons::WeaponData>& weapon : WeaponConfigs) {
            if (weapon && weapon->UniqueId() == key) return weapon;
        }
        return {};
    };
    auto config = VirtualWeaponAssetBundleConfigs.find(key);
    if (config == VirtualWeaponAssetBundleConfigs.end()) {
        const Ref<weapons::WeaponData> weapon = find();
        if (!weapon) {
            if (onLoad) onLoad({});
            co_return;
        }
        config = VirtualWeaponAssetBundleConfigs
                     .emplace(key, std::make_unique<bundles::AssetBundleConfig>(
                                       bundles::BundleNames::WeaponStandardizedTexture(weapon->Name())))
                     .first;
    }
    const Ref<weapons::WeaponData> weapon = find();
    if (!weapon) {
        if (onLoad) onLoad({});
        co_return;
    }
    // No "WeaponTexturesFlat" bundle is published for a weapon whose flat picture ships with the game's own content:
    // asking the loader for it would answer nothing, so that picture is answered at once, in a handle of no bundle.
    if (const Ref<Texture> shipped = weapon->StandardizedThumbnail()) {
        if (onLoad) onLoad(bundles::AssetHandler{.Handler = {}, .AssetObject = shipped});
        co_return;
    }
    co_await LoadHandle(weapon->ThumbnailFlatName(), config->second.get(), ObjectType::Of<Texture>(), std::move(onLoad),
                        downloadProgress);
}

}  // namespace karvex::challenges::hitlist
