/*
 * Gathers the asset bundles that loot box rewards need, starts their download and hands out the
 * items' pictures. A request walks its boxes or its receipt, AddItem maps an item to a bundle by
 * type, and AddEntryInCompositeBundleDownloaders files that bundle in a container kept under the
 * item's id. RenewAndCache then gives the containers new downloaders and starts them, so it has to
 * come after the adding. The loot box art sits in the same map under LootBoxBundleName.
 * GetItemTexture does not consult the containers, but asks the item's own data for its picture.
 */
#include "game/economy/lootboxes/loot_box_bundles.h"

#include <algorithm>

#include "engine/render/texture.h"
#include "game/app/app.h"
#include "game/bundles/bundle_names.h"
#include "game/bundles/bundles.h"
#include "game/bundles/composite_bundle_downloader.h"
#include "game/bundles/views/download_util.h"
#include "game/economy/lootboxes/loot_box_records.h"
#include "game/economy/rewards/claimable_receipt.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/gear/temporary_boost_data.h"
#include "game/mods/bullets/special_bullet_data.h"
#include "game/mods/bullets/special_bullet_manager.h"
#include "game/profile/profile.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::economy {
namespace {

constexpr const char* LootBoxFeature = "lootbox";

// Searches the player's inventory, so a weapon that is not found there gives null, and callers
// must test for it.
Ref<weapons::WeaponData> FindWeapon(const std::string& id) {
    return App::User().Inventory().FindUniqueId(id).As<weapons::WeaponData>();
}

}  // namespace

CompositeBundleContainer::CompositeBundleContainer(std::string bundleID) : _bundleID(std::move(bundleID)) {}

CompositeBundleContainer::~CompositeBundleContainer() {
    for (const auto& request : _requests) request->Dispose();
}

void CompositeBundleContainer::AddBundle(bundles::IBundle* bundle) {
    // A null bundle is dropped and a listed one is not added twice, so asking for the same item
    // again leaves the set as it was.
    if (!bundle || std::ranges::find(*_bundleSet, bundle) != _bundleSet->end()) return;
    _bundleSet->push_back(bundle);
}

void CompositeBundleContainer::Init(bundles::Bundles& control) {
    // The downloader is handed the container's own list and not a copy, so the two share its
    // ownership and AddBundle may still extend it after Init.
    auto renewed = std::make_shared<bundles::CompositeBundleDownloader>(
        _bundleID, control, std::shared_ptr<const bundles::BundleSet>(_bundleSet));
    // The loot boxes renew every container's downloader at each request, and a replaced downloader that is still
    // waiting for its download lives on until the download ends. Both would report that one download, so the
    // replacement leaves it to the one it replaces.
    if (_bundleDownloader) renewed->LeaveReportTo(*_bundleDownloader);
    // Swapped in last, because the call above still needs the old downloader. On the first Init
    // there is none to defer to.
    _bundleDownloader = std::move(renewed);
}

// Both owners call `Init` as they make a container, so the downloader is there from then on.

bool CompositeBundleContainer::isReady() const {
    return _bundleDownloader->IsReady();
}

bool CompositeBundleContainer::IsCached() const {
    return _bundleDownloader->IsCached();
}

float CompositeBundleContainer::Progress() const {
    return _bundleDownloader->DownloadState().Progress();
}

void CompositeBundleContainer::Cache() {
    _bundleDownloader->Cache();
}

void CompositeBundleContainer::Request(
    const Ref<ui::IBundleDownloadUtilView>& view,
    std::function<void(const std::string&, const Ref<ui::IBundleDownloadUtilView>&)> onBundleReady) {
    // The view controller is kept until the container is destroyed, and the destructor disposes of
    // it.
    auto& request = _requests.emplace_back(std::make_unique<bundles::BundleDownloadUtilViewController>());
    // The callback holds copies of the id, the view and onBundleReady, so it does not reach back
    // into the container. An empty onBundleReady is allowed.
    request->Init(
        view, bundles::DownloaderHandle(_bundleDownloader),
        [bundleID = _bundleID, view, onBundleReady] {
            if (onBundleReady) onBundleReady(bundleID, view);
        },
        {}, LootBoxFeature);
}

// The pointer is borrowed, as the map keeps ownership. Null means that no container exists under
// that key.
CompositeBundleContainer* LootBoxBundleProvider::Container(const std::string& key) const {
    const auto found = _compositeBundleDownloaders.find(key);
    return found == _compositeBundleDownloaders.end() ? nullptr : found->second.get();
}

void LootBoxBundleProvider::AddEntryInCompositeBundleDownloaders(const std::string& key, bundles::IBundle* bundle) {
    CompositeBundleContainer* container = Container(key);
    if (!container) {
        container = (_compositeBundleDownloaders[key] = std::make_unique<CompositeBundleContainer>(key)).get();
        // The downloader must exist before anyone queries the container, because isReady, Progress
        // and the like dereference it unchecked.
        container->Init(App::Bundles());
    }
    // A null bundle still leaves the container in the map, only with nothing added to its set.
    container->AddBundle(bundle);
}

// Types are compared as exact text. An unlisted type is skipped silently, and so is gear or a
// weapon whose id is not found: neither gets a container.
void LootBoxBundleProvider::AddItem(const std::string& itemID, const LootBoxItemType& itemType) {
    const std::string& type = itemType.type;
    if (type == "gear") {
        if (const Ref<gear::GearData> gear = App::GearManager().GetGearFromId(itemID)) {
            AddEntryInCompositeBundleDownloaders(itemID, _bundles.GetBundle(gear->GearBundleName()));
        }
    } else if (type == "weapon") {
        if (const Ref<weapons::WeaponData> weapon = FindWeapon(itemID)) {
            // Only the bundle of the weapon's picture is fetched here, not the larger set that
            // GetWeaponBundle returns.
            const std::string name = weapon->HasThumbnail()
                                         ? bundles::BundleNames::WeaponTexture(weapon->Name())
                                         : bundles::BundleNames::WeaponStandardizedTexture(weapon->Name());
            AddEntryInCompositeBundleDownloaders(itemID, _bundles.GetBundle(name));
        }
    } else if (type == "pattern" || type == "decal") {
        // Patterns and decals share one bundle, but each id has its own container: two patterns
        // make two containers that both list that bundle.
        AddEntryInCompositeBundleDownloaders(itemID, GetPatternAndDecalBundle());
    } else if (type == "specialBullet") {
        AddEntryInCompositeBundleDownloaders(itemID, GetSpecialBulletBundle());
    }
}

// Goes through the whole map and not just the items of the current request, so containers left
// from earlier requests are renewed and cached again too.
void LootBoxBundleProvider::RenewAndCache() {
    for (const auto& [key, container] : _compositeBundleDownloaders) {
        container->Init(_bundles);
        container->Cache();
    }
}

void LootBoxBundleProvider::RequestPossibleRewards(const LootBoxInfo& info) {
    AddEntryInCompositeBundleDownloaders(LootBoxBundleName, _bundles.GetBundle(LootBoxBundleName));
    for (const LootBox& box : info.lootBoxes) {
        // A box without reward tables adds nothing, even if it lists valuable items.
        if (box.rewardTableInstances.empty()) continue;
        for (const MostValuableItem& item : box.mostValuableItems) {
            if (item.itemType) AddItem(item.itemID, *item.itemType);
        }
    }
    RenewAndCache();
}

// Unlike RequestPossibleRewards, this takes every typed entry of the reward tables. An item found
// in three boxes still has one container, since its id is the key.
void LootBoxBundleProvider::RequestAllBundleDependencies(const LootBoxInfo& info) {
    AddEntryInCompositeBundleDownloaders(LootBoxBundleName, _bundles.GetBundle(LootBoxBundleName));
    for (const LootBox& box : info.lootBoxes) {
        for (const RewardTable& entry : box.rewardTableInstances) {
            if (entry.itemType) AddItem(entry.itemID, *entry.itemType);
        }
    }
    RenewAndCache();
}

// The loot box art is not added here, so it is renewed only if an earlier request has already put
// it in the map.
void LootBoxBundleProvider::RequestBundleDependencies(const ClaimableReceipt& receipt) {
    for (const ClaimableReceipt::WeaponReceipt& weapon : receipt.weapons) AddItem(weapon.id, {"weapon", ""});
    for (const ClaimableReceipt::GearReceipt& gear : receipt.gears) AddItem(gear.id, {"gear", ""});
    // The type "pattern" would serve a decal as well, since AddItem sends both to the same bundle.
    for (const ClaimableReceipt::TemporaryBoostReceipt& boost : receipt.temporaryBoosts)
        AddItem(boost.id, {"pattern", ""});
    for (const ClaimableReceipt::SpecialBulletReceipt& bullet : receipt.specialBullets)
        AddItem(bullet.id, {"specialBullet", ""});
    RenewAndCache();
}

template <class T>
Ref<T> LootBoxBundleProvider::GetAssetFromLootBoxBundle(const std::string& assetName) const {
    return _bundles.LoadAsset<T>(assetName, _bundles.GetBundle(LootBoxBundleName));
}
// The template's body is in this source file, so other files can link only against the types
// instantiated here. Another asset type needs a line of its own.
template Ref<Texture> LootBoxBundleProvider::GetAssetFromLootBoxBundle<Texture>(const std::string&) const;

Sprite LootBoxBundleProvider::GetItemTexture(const std::string& itemID, const LootBoxItemType& itemType) const {
    // A missing texture becomes an empty sprite, the same result as for an unknown item or type,
    // so callers cannot tell these cases apart.
    const auto picture = [](const Ref<Texture>& texture) { return texture ? Sprite(texture) : Sprite(); };
    const std::string& type = itemType.type;
    if (type == "weapon") {
        const Ref<weapons::WeaponData> weapon = FindWeapon(itemID);
        if (!weapon) return {};
        // The standardized picture is preferred, and the weapon's own thumbnail stands in when
        // there is none.
        const Ref<Texture> side = weapon->StandardizedThumbnail();
        return picture(side ? side : weapon->Thumbnail());
    }
    if (type == "gear") {
        const Ref<gear::GearData> gear = App::GearManager().GetGearFromId(itemID);
        return gear ? picture(gear->StoreIcon()) : Sprite();
    }
    if (type == "pattern") {
        const Ref<gear::PatternData> pattern = App::GearManager().GetPatternById(itemID);
        return pattern ? picture(pattern->GetTexture()) : Sprite();
    }
    if (type == "decal") {
        const Ref<gear::DecalData> decal = App::GearManager().GetDecalById(itemID);
        return decal ? picture(decal->GetTexture()) : Sprite();
    }
    if (type == "specialBullet") {
        const Ref<mods::SpecialBulletData> bullet = App::SpecialBulletManager().GetBulletById(itemID);
        // The bullet supplies a finished sprite, so it needs no wrapping by the helper above.
        return bullet ? bullet->GetSprite(mods::SpecialBulletSpriteType::SecondaryOffer) : Sprite();
    }
    return {};
}

float LootBoxBundleProvider::GetLootboxBundleDownloadProgress() const {
    // The container is made when definitions are first accepted; asked before, nothing has started downloading.
    const CompositeBundleContainer* container = Container(LootBoxBundleName);
    return container ? container->Progress() : 0;
}

bundles::BundleSet LootBoxBundleProvider::GetGearBundle() const {
    return _bundles.GetEquipmentBundle();
}

// An id that is not found gives an empty set, so callers can loop over the result without a null
// test.
bundles::BundleSet LootBoxBundleProvider::GetWeaponBundle(const std::string& weaponID) const {
    const Ref<weapons::WeaponData> weapon = FindWeapon(weaponID);
    return weapon ? _bundles.GetWeaponBundles(*weapon) : bundles::BundleSet();
}

bundles::IBundle* LootBoxBundleProvider::GetPatternAndDecalBundle() const {
    return _bundles.GetBundle(bundles::BundleNames::PatternsAndDecals);
}

bundles::IBundle* LootBoxBundleProvider::GetSpecialBulletBundle() const {
    return _bundles.GetBundle(bundles::BundleNames::SpecialBullets);
}

}  // namespace karvex::economy
