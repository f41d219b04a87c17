#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/signal.h"
#include "engine/scene/component.h"
#include "framework/core/save/saveable.h"
#include "game/app/app.h"
#include "game/mods/model/mod_data.h"
#include "game/mods/model/mod_item.h"
#include "game/mods/model/mod_slots.h"

namespace karvex::metagame {
class ItemHandler;
struct PlayerModInfo;
struct PlayerWeaponInfo;
}  // namespace karvex::metagame
namespace karvex::weapons {
class WeaponData;
}
namespace karvex::bundles {
class BundleDownloadStatusView;
}

namespace karvex::mods {

class ModAssetsCollector;
class ModBundleDownloader;
class StoreModPackData;

/// The mod boxes of the stores; the mod store opens on the first of its own list.
class StoreModPackLists {
public:
    void Describe(Fields& fields);

    const Ref<StoreModPackData>& FirstModPack() const { return _firstModPack; }
    const std::vector<Ref<StoreModPackData>>& ModStorePackList() const { return _modStorePackList; }
    const std::vector<Ref<StoreModPackData>>& PackStorePackList() const { return _packStorePackList; }

private:
    Ref<StoreModPackData> _firstModPack;
    std::vector<Ref<StoreModPackData>> _modStorePackList;
    std::vector<Ref<StoreModPackData>> _packStorePackList;
};

/// Grants what a mod box gave.
class IModManager {
public:
    virtual ~IModManager() = default;
    /// A weapon when one was given, else the mods.
    virtual void GiveModPack(const std::vector<metagame::PlayerModInfo>& playerMods,
                             const std::optional<metagame::PlayerWeaponInfo>& playerWeapon,
                             Ref<weapons::WeaponData>& receivedWeapon, std::vector<ModItemPtr>& receivedMods) = 0;
};

/// The player's mods: the catalogue, the owned entries with their merge rules, the slots, and what the server is told.
class ModManager final : public Component, public core::ISaveable, public IModManager {
public:
    KARVEX_ENUM(SaveTag, OwnedMods, EquippedMods);
    KARVEX_ENUM(ModSaveInfo, ModId, ModLvl);

    static constexpr std::string_view ModsBundleName = "ModsBundle";

    using PurchaseCallback =
        std::function<void(const std::vector<ModItemPtr>& mods, const Ref<weapons::WeaponData>& weapon, bool success)>;
    /// An entry with the slot that the server keeps for it.
    using EquippedRecord = std::pair<ModItemPtr, int>;

    ModManager();
    ~ModManager() override;

    void Describe(Fields& fields) override;
    /// Registers the mod boxes with the store. The store knows only what is registered with it, and our mod boxes are
    /// authored on this manager's lists: they are registered at the game's load, before anything looks for them there
    /// (the pack weapons' availability, the stores' cards), as the gear manager does with its boxes.
    void InitStore();

    ModSlotInfoList& ModSlotListContainer() { return _modSlotListContainer; }
    int MaxModSlots() const { return _modSlotListContainer.MaxModSlots(); }
    int AvailableModSlotCount() const { return _modSlotListContainer.AvailableSlotsCount(); }
    std::vector<ModSlot*> AvailableModSlots() { return _modSlotListContainer.AvailableSlotsList(); }
    const std::vector<Ref<ModData>>& AllModInfos() const { return _allModInfos; }
    const std::vector<ModItemPtr>& OwnedMods() const { return _ownedMods; }
    /// In slot order.
    std::vector<ModItemPtr> EquippedMods() const { return _modSlotListContainer.EquippedMods(); }
    const StoreModPackLists& ModPackLists() const { return _modPackLists; }
    /// The collector is authored with the manager; one left out is content out of step with the game, and fails.
    ModAssetsCollector& ModAssets() const;
    const std::shared_ptr<ModBundleDownloader>& ModDownloader() const { return _modDownloader; }
    const Ref<SceneObject>& Mod3DViewInstance() const { return _mod3DViewInstance; }
    const Ref<metagame::ItemHandler>& ItemHandler() const { return _itemHandler; }
    void SetItemHandler(Ref<metagame::ItemHandler> handler) { _itemHandler = std::move(handler); }
    /// Every weapon that a mod box of the store can give.
    std::vector<Ref<weapons::WeaponData>> AllEarnableWeapons() const;
    bool IsReady() const;
    bool IsCached() const;

    void AddOwnedMod(ModData& newModInfo, int modLevel, int currentXp);
    void AddOwnedModList(const std::vector<ModItemPtr>& modList);
    /// Answers the entries built, one copy each at that level.
    std::vector<ModItemPtr> AddOwnedModList(const std::vector<Ref<ModData>>& modList, int level);
    void RemoveOwnedMod(const ModItem& mod, bool ignoreAmount);
    void RemoveOwnedMod(ModData& modInfo, bool ignoreAmount, int modLevel);
    void RemoveOwnedModList(const std::vector<ModItemPtr>& modList);

    void EquipMod(const ModItemPtr& mod, int slotIndex, bool bypassItemHandlerEquip, bool bypassItemHandlerUnequip,
                  bool dontResetTime);
    /// Into the first free slot, or the last open one.
    void EquipMod(const ModItemPtr& mod, bool bypassItemHandlerEquip, bool bypassItemHandlerUnequip);
    void UnequipMod(const ModItemPtr& mod, bool bypassItemHandlerUnequip);
    void UnequipMod(int slotIndex);
    /// Whether a slot holds an equal entry.
    bool IsEquipped(const ModItem& mod) const;
    /// Drops the first equal entry from the collection, without events.
    void ForgetOwned(const ModItem& mod);

    Ref<ModData> GetModFromId(std::string_view id) const;
    /// Weighted by drop rate.
    Ref<ModData> PickRandomModData(const std::vector<Ref<ModData>>& modInfoList) const;
    std::vector<Ref<ModData>> PickMultipleRandMods(const std::vector<Ref<ModData>>& modInfoList, int amount) const;

    /// The first equipped entry whose definition is a T, with its stats refreshed; false when there is none.
    template <class T>
    bool CheckEquippedMod(T** modInfo = nullptr) {
        if (modInfo) *modInfo = nullptr;
        for (ModSlot& slot : _modSlotListContainer.Slots()) {
            const ModItemPtr& item = slot.ModItem();
            if (!item) continue;
            if (T* found = dynamic_cast<T*>(item->ModInfo().Get())) {
                item->UpdateStats();
                if (modInfo) *modInfo = found;
                return app::App::AllowMods();
            }
        }
        return false;
    }

    void PurchaseMod(const std::string& packType, PurchaseCallback callback);
    void GiveModPack(const std::vector<metagame::PlayerModInfo>& playerMods,
                     const std::optional<metagame::PlayerWeaponInfo>& playerWeapon,
                     Ref<weapons::WeaponData>& receivedWeapon, std::vector<ModItemPtr>& receivedMods) override;
    /// Replaces the collection and the slots with the server's.
    void SyncModsFromServer(const std::vector<EquippedRecord>& equipped, const std::vector<ModItemPtr>& owned);
    void RefreshAvailableModsList();

    void SetMod3DViewRef(const Ref<SceneObject>& mod3DViewGo);
    void Request();
    void Cache();
    void InjectDownloader(bundles::BundleDownloadStatusView& downloadStatus);

    core::SaveValue Save(const core::SaveDocument& document) override;
    void Load(const core::SaveValue& saveValue, const core::SaveDocument& document) override;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void OnGearRatingChanged(int rating);
    void UpdateSlots();
    Routine EquipModsDelayed(std::vector<ModItemPtr> mods);
    ModItemPtr FindOwned(const ModItem& mod) const;

    ModSlotInfoList _modSlotListContainer;
    std::vector<Ref<ModData>> _allModInfos;
    Ref<metagame::ItemHandler> _itemHandler;
    /// A member from the start, so the collection is never missing and there is no failure to report for that.
    std::vector<ModItemPtr> _ownedMods;
    StoreModPackLists _modPackLists;
    Ref<ModAssetsCollector> _modAssets;
    /// None only where the application holds no bundles (a manager built on its own); the bundle's state then reads as
    /// not ready and not cached, and requests go nowhere.
    std::shared_ptr<ModBundleDownloader> _modDownloader;
    Ref<SceneObject> _mod3DViewInstance;

public:
    Signal<> InstantiatedMod3DView;
    Signal<> OwnedModsChanged;
    Signal<> EquippedModChanged;
    Signal<> AvailableSlotsChanged;
};

}  // namespace karvex::mods
