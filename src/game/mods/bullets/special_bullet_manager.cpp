#include "game/mods/bullets/special_bullet_manager.h"

#include <algorithm>

#include "base/guard.h"
#include "base/log.h"
#include "engine/scene/scene_object.h"
#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/app/services/service_provider.h"
#include "game/bundles/bundle_downloader_factory.h"
#include "game/bundles/bundles.h"
#include "game/bundles/composite_bundle_downloader.h"
#include "game/remoteconfig/backend_remote_config.h"
#include "game/store/packstore/store_item_pack_buyable.h"
#include "game/store/store.h"
#include "game/weapons/model/special_bullets_config.h"

namespace karvex::mods {

KARVEX_COMPONENT(SpecialBulletManager);

using weapons::SpecialBulletsConfig;

SpecialBulletManager::SpecialBulletManager() = default;
SpecialBulletManager::~SpecialBulletManager() = default;

void SpecialBulletManager::Describe(Fields& fields) {
    fields("bulletList", _bulletList);
}

void SpecialBulletManager::Init() {
    store::Store& store = app::App::Store();
    for (const Ref<SpecialBulletData>& bullet : AllSpecialBullets()) {
        // The bullet assets outlive a restart of the game (another player signing in): each starts again from what
        // its asset says, with no amount, listener or server configuration of the last player. Amounts are not
        // saved on the device, so nothing read from the save is lost here.
        bullet->Clear();
        store.Register(*bullet);
    }
    app::App::BackendRemoteConfig().SubscribeChanged(this, &SpecialBulletManager::UpdateStore);
    UpdateStore();
    // Looked up where the services are kept rather than through the provider's getter, which throws for a service
    // that was not made: without one the manager goes on with the catalogue and the store alone.
    SpecialBulletsService* service = app::Holdings::Find<SpecialBulletsService>();
    if (!service) return;
    _specialBulletsService = service;
    service->OnReceiveConfig.Subscribe(this, &SpecialBulletManager::OverwriteConfigData);
    service->OnReceiveInitialInventory.Subscribe(this, &SpecialBulletManager::UpdateInitialInventoryAmount);
    service->CheckPendingInitialInventory = Guard(this, [this] { return HasPendingInitialInventory(); });
}

void SpecialBulletManager::OnDestroy() {
    if (SpecialBulletsService* service = _specialBulletsService.Get()) {
        service->OnReceiveConfig.Unsubscribe(this, &SpecialBulletManager::OverwriteConfigData);
        service->OnReceiveInitialInventory.Unsubscribe(this, &SpecialBulletManager::UpdateInitialInventoryAmount);
        service->CheckPendingInitialInventory = nullptr;
    }
}

SpecialBullets SpecialBulletManager::AllSpecialBullets() const {
    // A manager whose content names no catalogue has no bullets, rather than failing every reader of them.
    return _bulletList ? _bulletList->specialBulletDataList : SpecialBullets();
}

SpecialBullets SpecialBulletManager::AllUnhiddenSpecialBullets() const {
    SpecialBullets bullets;
    for (const Ref<SpecialBulletData>& bullet : AllSpecialBullets()) {
        if (bullet->LongAmount() > 0 || !bullet->Hidden()) bullets.push_back(bullet);
    }
    return bullets;
}

SpecialBullets SpecialBulletManager::OwnedSpecialBullets() const {
    SpecialBullets bullets;
    for (const Ref<SpecialBulletData>& bullet : AllSpecialBullets()) {
        if (bullet->Amount() > 0) bullets.push_back(bullet);
    }
    return bullets;
}

const std::vector<std::shared_ptr<store::SpecialBulletsPackBuyable>>& SpecialBulletManager::StoreCards() {
    if (!_storeFetched) UpdateStore();
    return _storeCards;
}

const std::shared_ptr<bundles::CompositeBundleDownloader>& SpecialBulletManager::Downloader() {
    if (!_bundleDownloader) _bundleDownloader = app::App::BundleDownloaderFactory().CreateSpecialBulletsDownloader();
    return _bundleDownloader;
}

Ref<SpecialBulletData> SpecialBulletManager::GetBulletById(std::string_view id) const {
    return _bulletList ? _bulletList->GetByID(id) : nullptr;
}

int SpecialBulletManager::GetCurrentAmount(std::string_view id) const {
    const Ref<SpecialBulletData> bullet = GetBulletById(id);
    return bullet ? bullet->Amount() : 0;
}

int SpecialBulletManager::GetBulletCap(std::string_view id) const {
    const Ref<SpecialBulletData> bullet = GetBulletById(id);
    return bullet ? bullet->MaxQuantity() : 0;
}

std::string SpecialBulletManager::GetAnalyticsID(std::string_view id) const {
    const Ref<SpecialBulletData> bullet = GetBulletById(id);
    return bullet ? bullet->AnalyticsID() : std::string(id);
}

SpecialBullets SpecialBulletManager::GetEquippedSpecialBullets() const {
    const SpecialBulletsConfig& config = SpecialBulletsConfig::Get();
    if (!config.Enabled()) return {};
    if (config.InventoryEnabled()) return _loadout.GetEquippedSpecialBullets();
    return AllUnhiddenSpecialBullets();
}

Ref<SpecialBulletData> SpecialBulletManager::GetEquippedBullet(int slotIndex) const {
    if (SpecialBulletsConfig::Get().InventoryEnabled()) {
        // A slot outside the three is as empty as an empty one.
        if (slotIndex < 0 || slotIndex >= SpecialBulletLoadout::UNLOCKED_SLOTS_COUNT) return nullptr;
        return _loadout.Slots()[slotIndex].EquippedBullet();
    }
    const SpecialBullets visible = AllUnhiddenSpecialBullets();
    return slotIndex >= 0 && slotIndex < static_cast<int>(visible.size()) ? visible[slotIndex] : nullptr;
}

std::optional<SpecialBulletsArenaVFX> SpecialBulletManager::GetBundleData(std::string_view id) const {
    try {
        bundles::Bundles* bundles = app::Holdings::Find<bundles::Bundles>();
        const bundles::IBundle* bundle =
            bundles ? bundles->GetBundle(SpecialBulletsBundleConstants::BundleName) : nullptr;
        if (!bundle) return std::nullopt;
        const std::string name(id);
        // The bullet is left for the shooter to set when it takes these effects.
        SpecialBulletsArenaVFX loaded;
        loaded.tracingParticle =
            bundles->LoadAsset<SceneObject>(SpecialBulletsBundleConstants::TracingParticleAssetName(name), bundle);
        loaded.impactParticle =
            bundles->LoadAsset<SceneObject>(SpecialBulletsBundleConstants::ImpactParticleAssetName(name), bundle);
        loaded.bloodyParticle =
            bundles->LoadAsset<SceneObject>(SpecialBulletsBundleConstants::BloodyParticleAssetName(name), bundle);
        return loaded;
    } catch (const std::exception& error) {
        Log::Warning("The effects of the special bullet {} could not be loaded: {}", id, error.what());
        return std::nullopt;
    }
}

bool SpecialBulletManager::HasPendingInitialInventory() const {
    const SpecialBullets bullets = AllSpecialBullets();
    return std::ranges::any_of(bullets,
                               [](const Ref<SpecialBulletData>& bullet) { return !bullet->InventoryInitiated(); });
}

void SpecialBulletManager::UpdateSpecialBulletsAmount(const SpecialBulletAmounts& specialBullets,
                                                      bool isInitialInventoryOperation) {
    for (const auto& [id, amount] : specialBullets) {
        // The amounts come from the server, which may name a bullet this game does not ship: it is passed over.
        const Ref<SpecialBulletData> bullet = GetBulletById(id);
        if (!bullet) continue;
        // A count below zero from the server would take bullets from the player or show a negative stock: it reads
        // as none.
        const int count = std::max(amount, 0);
        if (isInitialInventoryOperation) {
            bullet->SetLongAmount(bullet->LongAmount() + count);
            if (!bullet->Hidden()) bullet->SetInventoryInitiated(true);
        } else {
            bullet->SetAmount(count);
        }
    }
}

void SpecialBulletManager::UpdateInitialInventoryAmount(const SpecialBulletAmounts& initialInventory) {
    if (!initialInventory.empty()) UpdateSpecialBulletsAmount(initialInventory, true);
}

void SpecialBulletManager::OverwriteConfigData(const SpecialBulletConfigMap& configData) {
    for (const auto& [id, record] : configData) {
        // The server's configuration may name a bullet this game does not ship, or give one no attributes: either
        // leaves the bullets as they are.
        const Ref<SpecialBulletData> bullet = _bulletList ? _bulletList->GetByID(id) : nullptr;
        if (!bullet || !record.attributes) continue;
        if (record.title.empty())
            Log::Warning("The server's configuration of the special bullet {} has no title; the bullet keeps its own",
                         id);
        bullet->Overwrite(record);
    }
}

void SpecialBulletManager::UpdateStore() {
    store::Store& store = app::App::Store();
    for (const Ref<SpecialBulletData>& bullet : AllSpecialBullets()) {
        if (!store.FindItemById(bullet->UniqueId())) store.Register(*bullet);
    }
    const SpecialBulletsConfig& config = SpecialBulletsConfig::Get();
    if (!config.Enabled()) return;
    _storeCards.clear();
    for (const SpecialBulletsConfig::CardConfigs& card : *config.StoreCards) {
        std::shared_ptr<store::SpecialBulletsPackBuyable> buyable = GetOrCreateBuyable(card);
        if (!buyable) continue;
        const bool repeated =
            std::ranges::any_of(_storeCards, [&](const auto& held) { return held->UniqueId() == buyable->UniqueId(); });
        if (repeated) continue;
        _storeCards.push_back(buyable);
        if (!store.FindItemById(buyable->UniqueId())) store.Register(*buyable);
    }
    _storeFetched = true;
}

std::shared_ptr<store::SpecialBulletsPackBuyable> SpecialBulletManager::GetOrCreateBuyable(
    const SpecialBulletsConfig::CardConfigs& card) {
    const auto made = std::ranges::find_if(_madeCards, [&](const auto& pack) { return pack->UniqueId() == card.id; });
    if (made != _madeCards.end()) return *made;
    // A card that the configuration lists without bullets has nothing to sell.
    if (card.bulletInfos.empty()) return nullptr;
    std::vector<SpecialBulletStoreData> bullets;
    for (const SpecialBulletsConfig::CardConfigs::BulletInfos& entry : card.bulletInfos) {
        const Ref<SpecialBulletData> bullet = GetBulletById(entry.id);
        if (!bullet) {
            Log::Error("Trying to create a SpecialBulletOffer of a unkown bullet - OfferID: " + card.id +
                       " - BulletID:" + entry.id);
            return nullptr;
        }
        bullets.emplace_back(bullet, entry.amount);
    }
    store::StoreItems contents(0, 0, 0, std::vector<Ref<weapons::WeaponData>>(), std::vector<Ref<gear::GearData>>(), {},
                               std::vector<Ref<gear::TemporaryBoostData>>(), {}, std::move(bullets));
    auto pack = std::make_shared<store::SpecialBulletsPackBuyable>(card.id, card.cost, std::move(contents),
                                                                   card.overrideTitle, card.overrideDescription,
                                                                   card.overridePack, card.overrideImage);
    _madeCards.push_back(pack);
    return pack;
}

core::SaveValue SpecialBulletManager::Save(const core::SaveDocument& document) {
    core::SaveObject save;
    _loadout.Save(save, document);
    return save;
}

void SpecialBulletManager::Load(const core::SaveValue& value, const core::SaveDocument& document) {
    if (value.IsObject()) _loadout.Load(value.AsObject(), document);
}

}  // namespace karvex::mods
