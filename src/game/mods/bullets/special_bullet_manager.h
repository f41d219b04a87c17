#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "framework/core/save/saveable.h"
#include "game/mods/bullets/special_bullet_data.h"
#include "game/mods/bullets/special_bullet_loadout.h"
#include "game/mods/bullets/special_bullets_service.h"
#include "game/weapons/model/special_bullets_config.h"

namespace karvex::bundles {
class CompositeBundleDownloader;
}
namespace karvex::store {
class SpecialBulletsPackBuyable;
}

namespace karvex::mods {

using SpecialBullets = std::vector<Ref<SpecialBulletData>>;

/// The catalogue of special bullets, set up once the application's services exist.
class ISpecialBulletManager {
public:
    virtual ~ISpecialBulletManager() = default;
    virtual SpecialBullets AllSpecialBullets() const = 0;
    virtual void Init() = 0;
};

/// The special bullets: their catalogue and store cards, the server's configuration and amounts, and the loadout.
class SpecialBulletManager final : public Component, public ISpecialBulletManager, public core::ISaveable {
public:
    SpecialBulletManager();
    ~SpecialBulletManager() override;

    void Describe(Fields& fields) override;
    /// Registers the bullets with the store and listens to the configuration and the service.
    void Init() override;

    SpecialBullets AllSpecialBullets() const override;
    /// Owned, or not hidden.
    SpecialBullets AllUnhiddenSpecialBullets() const;
    SpecialBullets OwnedSpecialBullets() const;
    /// The packs of the store's configuration, in its order; built on first use.
    const std::vector<std::shared_ptr<store::SpecialBulletsPackBuyable>>& StoreCards();
    SpecialBulletLoadout& Loadout() { return _loadout; }
    const std::shared_ptr<bundles::CompositeBundleDownloader>& Downloader();
    static std::vector<std::string> SpecialBulletsBundleNames() {
        return {std::string(SpecialBulletsBundleConstants::BundleName)};
    }

    Ref<SpecialBulletData> GetBulletById(std::string_view id) const;
    int GetCurrentAmount(std::string_view id) const;
    int GetBulletCap(std::string_view id) const;
    /// The id itself when it names no bullet.
    std::string GetAnalyticsID(std::string_view id) const;
    SpecialBullets GetEquippedSpecialBullets() const;
    Ref<SpecialBulletData> GetEquippedBullet(int slotIndex) const;
    /// Empty when the bundle cannot give them.
    std::optional<SpecialBulletsArenaVFX> GetBundleData(std::string_view id) const;
    bool HasPendingInitialInventory() const;

    /// Sets each known bullet's amount, or adds it for the initial inventory.
    void UpdateSpecialBulletsAmount(const SpecialBulletAmounts& specialBullets, bool isInitialInventoryOperation);
    void UpdateInitialInventoryAmount(const SpecialBulletAmounts& initialInventory);
    void OverwriteConfigData(const SpecialBulletConfigMap& configData);
    void UpdateStore();

    core::SaveValue Save(const core::SaveDocument& document) override;
    void Load(const core::SaveValue& value, const core::SaveDocument& document) override;

private:
    void OnDestroy() override;

    Ref<SpecialBulletList> _bulletList;
    Ref<SpecialBulletsService> _specialBulletsService;
    std::shared_ptr<bundles::CompositeBundleDownloader> _bundleDownloader;
    bool _storeFetched = false;
    std::shared_ptr<store::SpecialBulletsPackBuyable> GetOrCreateBuyable(
        const weapons::SpecialBulletsConfig::CardConfigs& card);

    std::vector<std::shared_ptr<store::SpecialBulletsPackBuyable>> _storeCards;
    /// Every pack made so far, by id: the store's registry only points at them, so a card that was made before is
    /// taken from here rather than from the store.
    std::vector<std::shared_ptr<store::SpecialBulletsPackBuyable>> _madeCards;
    SpecialBulletLoadout _loadout;
};

}  // namespace karvex::mods
